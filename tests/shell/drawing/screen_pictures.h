#pragma once

#include <fmt/core.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <initializer_list>
#include <string>

#include "platform/core/atomic_file.h"
#include "platform/desktop/desktop.h"
#include "platform/scene/scene_object.h"
#include "platform/text/text.h"
#include "tests/support/driven_frames.h"

// What the drawing tests of the shell's screens share.

namespace keln::shell {

struct ScreenSize {
    int width;
    int height;
};

inline std::string NameOf(const testing::TestParamInfo<ScreenSize>& info) {
    return fmt::format("{}x{}", info.param.width, info.param.height);
}

/// A few frames, so that layout and text have settled, and then what the screen shows.
inline platform::Bitmap Frame(platform::Desktop& desktop) {
    for (int i = 0; i < 3; ++i) {
        desktop.PumpEvents();
        support::RunFrames(1);
    }
    return desktop.Screenshot();
}

/// For the eye: KELN_TEST_PICTURES names a folder to keep the pictures in.
inline void Keep(const platform::Bitmap& picture, const std::string& name, ScreenSize size) {
    const char* folder = std::getenv("KELN_TEST_PICTURES");
    if (!folder) return;
    platform::WriteFileAtomically(fmt::format("{}/{}-{}x{}.png", folder, name, size.width, size.height),
                                  picture.EncodePng());
}

/// Every shown caption below the object fits its label on one line, so none is cut or wrapped out of sight. Texts
/// that are `flowing` may wrap, and only have to fit their label's height.
inline void ExpectEveryCaptionFits(const platform::SceneObject& root,
                                   std::initializer_list<platform::Ref<platform::Text>> flowing = {}) {
    for (const platform::Ref<platform::Text> text : root.GetComponentsInChildren<platform::Text>()) {
        if (text->text().empty() || !text->sceneObject()->activeInHierarchy()) continue;
        const auto size = text->rectTransform()->rect().size();
        if (std::find(flowing.begin(), flowing.end(), text) == flowing.end()) {
            EXPECT_LE(text->preferredWidth(), size.x + 0.5f) << text->text();
        }
        EXPECT_LE(text->preferredHeight(), size.y + 0.5f) << text->text();
    }
}

/// Some pixel at that point differs from the screen's ground.
inline bool Drawn(const platform::Bitmap& picture, platform::Vector2 at) {
    const platform::Color32 ground = picture.at(2, 2);
    const platform::Color32 seen = picture.at(static_cast<int>(at.x), static_cast<int>(at.y));
    return std::abs(seen.r - ground.r) + std::abs(seen.g - ground.g) + std::abs(seen.b - ground.b) > 12;
}

}  // namespace keln::shell
