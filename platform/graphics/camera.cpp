/*
 * Keeps the list of enabled cameras and converts points between world, viewport and screen. Points
 * go out through the view matrix, the projection and the division by w; they come back through
 * Unproject, which solves for the point at a known distance, and the inverse view. The matrices
 * are computed anew on each call from the transform, the fields and the target's size, so there is
 * no cached state to refresh.
 */
#include "platform/graphics/camera.h"

#include "platform/graphics/drawing.h"
#include "platform/graphics/screen.h"

namespace platform {
namespace {

// Objects look along +z, projections along -z. The flip is its own inverse, so both view matrices
// use it.
constexpr Vector3 kFlipZ{1, 1, -1};

std::vector<Ref<Camera>>& Enabled() {
    static std::vector<Ref<Camera>> cameras;
    return cameras;
}

}  // namespace

// New cameras join at the end of the list, so the first match is the longest enabled. Disabling
// and enabling a camera sends it to the back.
Ref<Camera> Camera::Main() {
    for (const Ref<Camera> camera : Enabled()) {
        if (camera->isMain) return camera;
    }
    return {};
}

// A view of the live list: enabling or disabling a camera while going through it invalidates the
// span.
std::span<const Ref<Camera>> Camera::AllEnabled() { return Enabled(); }

void Camera::OnEnable() {
    Drawing::JoinFrame();
    Enabled().emplace_back(this);
}

void Camera::OnDisable() { std::erase(Enabled(), this); }

Vector2 Camera::pixelSize() const { return targetTexture ? targetTexture->size() : Screen::size(); }

float Camera::aspect() const { return aspect_.value_or(pixelSize().x / pixelSize().y); }

// A projection that was set wins outright, and then neither the aspect nor the clip distances
// matter. An orthographicSize of 5 at an aspect of 2 shows x from -10 to 10.
Matrix4x4 Camera::projectionMatrix() const {
    if (projection_) return *projection_;
    if (!orthographic) return Matrix4x4::Perspective(fieldOfView, aspect(), nearClip, farClip);
    const float halfWidth = orthographicSize * aspect();
    return Matrix4x4::Orthographic(-halfWidth, halfWidth, -orthographicSize, orthographicSize, nearClip, farClip);
}

// Read from the right: move, turn back, flip. For an unturned camera at (0, 0, -10) the world's
// origin goes to (0, 0, 10) and then to (0, 0, -10), which is 10 in front.
Matrix4x4 Camera::worldToCameraMatrix() const {
    return Matrix4x4::Scale(kFlipZ) * Matrix4x4::Rotate(Inverse(transform()->rotation())) *
           Matrix4x4::Translate(-transform()->position());
}

Matrix4x4 Camera::cameraToWorldMatrix() const {
    return Matrix4x4::TRS(transform()->position(), transform()->rotation(), kFlipZ);
}

Vector3 Camera::WorldToViewportPoint(Vector3 point) const {
    const Vector3 seen = worldToCameraMatrix().MultiplyPoint3x4(point);
    const Vector4 clip = projectionMatrix() * Vector4(seen, 1);
    // A point level with the eye of a perspective view is seen nowhere.
    if (clip.w == 0) return Vector3::kZero;
    // Brings -1 to 1 onto 0 to 1, so 0.5 after the division becomes 0.75. The z is negative for
    // points behind the camera.
    return Vector3((clip.xy() / clip.w + Vector2::kOne) / 2, -seen.z);
}

Vector3 Camera::ViewportToWorldPoint(Vector3 point) const {
    return cameraToWorldMatrix().MultiplyPoint3x4(Unproject(point.xy(), point.z));
}

Vector3 Camera::ScreenToViewportPoint(Vector3 point) const {
    return {point.x / pixelSize().x, point.y / pixelSize().y, point.z};
}

Ray Camera::ViewportPointToRay(Vector2 point) const {
    const Matrix4x4 toWorld = cameraToWorldMatrix();
    // The direction is the step from distance 0 to distance 1 along the line of sight. In a
    // perspective view these lines spread from the eye; in an orthographic one x and y stay equal
    // and the ray runs straight ahead.
    return {toWorld.MultiplyPoint3x4(Unproject(point, nearClip)),
            toWorld.MultiplyVector(Unproject(point, 1) - Unproject(point, 0))};
}

Vector3 Camera::Unproject(Vector2 point, float distance) const {
    // With z known, x and y follow from two linear equations. Inverting the matrix would lose most digits to the depth.
    const Matrix4x4 projection = projectionMatrix();
    const Vector2 clip = point * 2 - Vector2::kOne;
    // Being seen at clip.x means row 0 times the point equals clip.x times row 3 times the point.
    // Moving all to one side with z = -distance leaves first.x * x + first.y * y = first.z *
    // distance - first.w, and likewise for y.
    const Vector4 first = projection.row(0) - projection.row(3) * clip.x;
    const Vector4 second = projection.row(1) - projection.row(3) * clip.y;
    const Vector2 constants(first.z * distance - first.w, second.z * distance - second.w);
    const float determinant = first.x * second.y - first.y * second.x;
    // Such a projection flattens the view, so no single point fits, and the one on the axis is
    // returned.
    if (determinant == 0) return {0, 0, -distance};
    return {(constants.x * second.y - first.y * constants.y) / determinant,
            (first.x * constants.y - constants.x * second.x) / determinant, -distance};
}

}  // namespace platform
