#pragma once

#include <gmock/gmock.h>

#include <functional>
#include <vector>

#include "framework/foundation/runtime/global_logger.h"
#include "framework/ui/core/ui_core.h"
#include "framework/ui/register_types.h"
#include "platform/scene/scene.h"
#include "tests/framework/ui/clean_screen.h"
#include "tests/support/driven_frames.h"
#include "tests/support/log_capture.h"

namespace keln {

/// A widget that records the flags of each draw, and runs what a test gives it while it draws.
class Probe : public UICore {
public:
    std::vector<InvalidateType> draws;
    std::function<void(Probe&)> whileDrawing;
    int dimensionChanges = 0;

    using UICore::Invalidate;
    using UICore::IsInvalidate;

    /// The Style branch as the widgets do it: the style, and then layout and data again in the same draw.
    bool drawsStyle = false;
    std::vector<std::string> branches;

protected:
    void Draw() override {
        draws.push_back(pendingFlags());
        if (drawsStyle && IsInvalidate(InvalidateType::Style)) {
            branches.push_back("style");
            DrawStyle();
            Invalidate(InvalidateType::Size | InvalidateType::Data, false);
        }
        if (drawsStyle && IsInvalidate(InvalidateType::Size)) branches.push_back("size");
        if (drawsStyle && IsInvalidate(InvalidateType::Data)) branches.push_back("data");
        if (whileDrawing) whileDrawing(*this);
    }
    void OnDimensionChange() override { ++dimensionChanges; }
};

class WidgetTest : public testing::Test, protected CleanScreen {
protected:
    WidgetTest() {
        support::StartDrivenPlatform();
        RegisterUiTypes();
        Scene::Load("screen");
        root = RectTransform::Create("Screen");
        root->setSizeDelta({800, 600});
    }

    Ref<Probe> MakeProbe(const std::string& name) {
        const Ref<RectTransform> node = RectTransform::Create(name, root);
        return node->sceneObject()->AddComponent<Probe>();
    }

    /// A frame, with the framework's log lines printed.
    static void Frame() {
        support::RunFrames(1);
        GlobalLogger::Release();
    }

    Ref<RectTransform> root;
    support::LogCapture log;
};

inline constexpr InvalidateType kAll = InvalidateType::All;
inline constexpr InvalidateType kStyle = InvalidateType::Style;
inline constexpr InvalidateType kSize = InvalidateType::Size;
inline constexpr InvalidateType kData = InvalidateType::Data;

}  // namespace keln
