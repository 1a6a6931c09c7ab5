#pragma once

#include <array>
#include <optional>

#include "platform/graphics/draw_list.h"
#include "platform/math/plane.h"
#include "platform/scene/behaviour.h"

namespace platform {

/// What a camera wipes before it draws. The stencil goes with the depth.
enum class ClearMode : int32_t { ColorAndDepth, Depth, Nothing };

/// Draws what lies along its object's forward axis onto the whole screen, or into a texture, in every frame in which it
/// is enabled. The object's scale plays no part. Main thread only.
///
/// A viewport point runs from (0, 0) at the lower left to (1, 1); a screen point is the same in pixels. The z of either
/// is the distance in front of the camera.
class Camera final : public Behaviour {
public:
    /// The longest enabled of the cameras marked `isMain`, or null.
    static Ref<Camera> Main();
    /// In the order in which they were enabled.
    static std::span<const Ref<Camera>> AllEnabled();

    bool isMain = false;
    /// Lower ones draw first.
    float depth = 0;
    ClearMode clearMode = ClearMode::ColorAndDepth;
    Color backgroundColor = Color::kBlack;
    /// Bit n stands for the objects of layer n.
    int32_t cullingMask = -1;
    Ref<RenderTexture> targetTexture;

    bool orthographic = false;
    /// Half the height of an orthographic view.
    float orthographicSize = 5;
    /// From the bottom of a perspective view to its top.
    float fieldOfView = 60;
    float nearClip = 0.3f;
    float farClip = 1000;

    /// Of the target.
    Vector2 pixelSize() const;
    bool SeesLayer(int32_t layer) const { return layer >= 0 && layer < 32 && (cullingMask >> layer & 1) != 0; }

    /// Width over height. Each of these two follows the target and the fields above until it is set.
    float aspect() const;
    void setAspect(float aspect) { aspect_ = aspect; }
    void ResetAspect() { aspect_.reset(); }
    Matrix4x4 projectionMatrix() const;
    void setProjectionMatrix(const Matrix4x4& projection) { projection_ = projection; }
    void ResetProjectionMatrix() { projection_.reset(); }

    /// Into the space that projections start from, where the camera looks along -z.
    Matrix4x4 worldToCameraMatrix() const;
    Matrix4x4 cameraToWorldMatrix() const;

    Vector3 WorldToViewportPoint(Vector3 point) const;
    Vector3 ViewportToWorldPoint(Vector3 point) const;
    Vector3 ViewportToScreenPoint(Vector3 point) const { return Vector3(Scale(point.xy(), pixelSize()), point.z); }
    Vector3 ScreenToViewportPoint(Vector3 point) const;
    Vector3 WorldToScreenPoint(Vector3 point) const { return ViewportToScreenPoint(WorldToViewportPoint(point)); }
    Vector3 ScreenToWorldPoint(Vector3 point) const { return ViewportToWorldPoint(ScreenToViewportPoint(point)); }

    /// From the near plane, away from the camera.
    Ray ViewportPointToRay(Vector2 point) const;
    Ray ScreenPointToRay(Vector2 point) const { return ViewportPointToRay(ScreenToViewportPoint(Vector3(point)).xy()); }

    std::array<Plane, 6> frustumPlanes() const { return FrustumPlanes(projectionMatrix() * worldToCameraMatrix()); }

private:
    void OnEnable() override;
    void OnDisable() override;

    /// The point of the camera's space that lies `distance` in front of it and is seen at a viewport point.
    Vector3 Unproject(Vector2 point, float distance) const;

    std::optional<float> aspect_;
    std::optional<Matrix4x4> projection_;

    friend class FrameDrawer;
    DrawList drawList_;
};

}  // namespace platform
