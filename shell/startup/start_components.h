#pragma once

#include <string>

#include "framework/assets/diagnostics/exception_handler.h"
#include "framework/foundation/value_field.h"
#include "framework/ui/core/ui_markers.h"
#include "framework/ui/images/plain_image.h"
#include "framework/ui/input/drag_and_drop.h"
#include "platform/text/text.h"

// The concrete components that the first scene and the preload screen place, over the framework's abstract bases.
// They add nothing to their bases. Main thread only.

namespace shell {

class DragSystem final : public keln::DragSystem_Dll {};
class PreloadImage final : public keln::PImage_Dll {};
class LayerSetting final : public keln::LayerSetting_Dll {};
class PreloadUIPrefabRoot final : public keln::UIPrefabRoot_Dll {};
class ExceptionHandler final : public keln::ExceptionHandler_Dll {};
class PreloadText final : public platform::Text {};
/// Marks the first scene's data object for game code, which finds it by type.
class GameDataWatcher : public platform::Behaviour {};

/// The step gate's text: shows the name of the pause that waits.
class AText final : public platform::Text, public keln::IValueField<std::string> {
public:
    void SetValue(std::string val) override { setText(std::move(val)); }
    std::string GetValue() const override { return text(); }
};

}  // namespace shell
