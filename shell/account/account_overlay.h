#pragma once

#include <map>
#include <optional>
#include <set>
#include <string>

#include "platform/canvas/rect_transform.h"
#include "platform/controls/image.h"
#include "platform/graphics/sprite.h"
#include "platform/graphics/texture.h"
#include "shell/account/account_login_ui.h"

// What the account overlay's screens share: the class-wide state of the open overlay, its pictures under
// "VelkoLogin/" and a few small control helpers. Main thread only; script code reaches none of it.
namespace keln::shell::overlay {

inline constexpr char kPictureFolder[] = "VelkoLogin/";
inline constexpr char kDefaultServerName[] = "ZU Mobile";
inline constexpr platform::Color kClear{1, 1, 1, 0};

struct OverlayState {
    platform::Ref<AccountLoginUI> instance;
    int32_t selectedLoginServer = 0;
    std::string selectedLoginName = kDefaultServerName;
    /// Absent until a pre-login list was read in this process.
    std::optional<std::set<int32_t>> readyServers;
    std::map<std::string, platform::Ref<platform::Sprite>> classicSprites;
    platform::Ref<platform::Sprite> frameSprite;
    /// The pictures found missing, each warned of once.
    std::set<std::string> missing;
};

OverlayState& Overlay();

/// The picture "VelkoLogin/<name>"; a missing one that is `required` is warned of once.
platform::Ref<platform::PixelTexture> Picture(const std::string& name, bool required);
/// A cut-out of a picture, in pixels from its lower left corner, with its pivot in the centre; cached for the process.
platform::Ref<platform::Sprite> Cut(const std::string& name, platform::Rect area, const std::string& key);
/// Frame k of a picture of w×h frames stacked from the top.
platform::Ref<platform::Sprite> FrameOf(const std::string& name, int width, int height, int frame);
platform::Ref<platform::Sprite> WholeOf(const std::string& name);

platform::Ref<platform::Image> ImageOn(platform::Ref<platform::RectTransform> rect, platform::Color colour,
                                       bool target);
void AddOutline(platform::Ref<platform::RectTransform> rect, platform::Color colour);
void RemoveOutline(platform::SceneObject& object);
/// Anchors and pivot at one point of the parent.
void AnchorAt(platform::Ref<platform::RectTransform> rect, platform::Vector2 anchor);

}  // namespace keln::shell::overlay
