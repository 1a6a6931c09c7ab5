#pragma once

#include <gmock/gmock.h>

#include <string>

#include "framework/ui/images/plain_image.h"
#include "framework/ui/register_types.h"
#include "platform/canvas/canvas.h"
#include "platform/desktop/desktop.h"
#include "platform/scene/scene.h"
#include "tests/framework/ui/clean_screen.h"
#include "tests/support/driven_frames.h"

namespace keln::desktop_test {

/// A plain image that draws even without a sprite, for grounds and panels.
class Picture final : public PImage_Dll {};

/// A screen of `width` by `height` drawn by the real driver offscreen, with one canvas over it and a ground of
/// `ground` colour.
class ScreenOnDevice : public testing::Test, protected CleanScreen {
protected:
    ScreenOnDevice(int width, int height, Color ground)
        : desktop({.width = width, .height = height, .offscreen = true}) {
        support::StartDrivenPlatform();
        RegisterUiTypes();
        Scene::Load("pictures");
        root = RectTransform::Create("Canvas");
        canvas = root->sceneObject()->AddComponent<Canvas>();
        Place<Picture>("ground", {0, 0, static_cast<float>(width), static_cast<float>(height)})->setColor(ground);
    }

    /// `area` is from the screen's lower-left corner.
    template <class T>
    Ref<T> Place(std::string name, Rect area) {
        const Ref<RectTransform> rect = RectTransform::Create(std::move(name), root);
        rect->PlaceFromEdge(RectEdge::Left, area.x, area.width);
        rect->PlaceFromEdge(RectEdge::Bottom, area.y, area.height);
        const Ref<T> graphic = rect->sceneObject()->AddComponent<T>();
        if constexpr (std::is_same_v<T, Picture>) graphic->forceRebuild = true;
        return graphic;
    }

    Bitmap Frame() {
        support::RunFrames(1);
        return desktop.Screenshot();
    }

    Desktop desktop;
    Ref<RectTransform> root;
    Ref<Canvas> canvas;
};

}  // namespace keln::desktop_test
