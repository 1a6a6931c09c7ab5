#pragma once

#include <string>

#include "platform/canvas/ui_behaviour.h"
#include "platform/core/event.h"
#include "platform/input/event_handlers.h"

namespace shell {

/// The step gate's button: a click on it calls its listeners with its object's name. Main thread only.
class AClicker final : public platform::UiBehaviour, public platform::IClickHandler {
public:
    using Listener = platform::Delegate<void(std::string name)>;

    /// Adding a listener again moves it to the end.
    void AddClickListener(const Listener& listener) { onClick.AddListener(listener); }
    void RemoveClickListener(const Listener& listener) { onClick.RemoveListener(listener); }

    void OnPointerClick(platform::PointerEvent& event) override;

    platform::Event<std::string> onClick;
};

}  // namespace shell
