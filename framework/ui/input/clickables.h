#pragma once

#include "framework/foundation/vocabulary.h"
#include "framework/ui/core/ui_roles.h"
#include "platform/canvas/graphic.h"
#include "platform/controls/selectable.h"
#include "platform/media/audio_source.h"

namespace keln {

/// A control that fires with its name on a left click while it is interactable. Its sound plays on every left press,
/// interactable or not. Templates place the start-up module's subclass; script code adds `Runtime`. Main thread only.
class PClickable_Dll : public Selectable, public IClickHandler, public IUIClickable, public IUIElement {
public:
    class Runtime;

    /// Played through `UIManager::PlaySound`; may be none.
    Ref<AudioSource> sound;

    void OnPointerDown(PointerEvent& event) override;
    void OnPointerClick(PointerEvent& event) override;
    /// Fires whatever state the control is in.
    void ManualInvoke() override;
    /// Fires as a click does and shows the pressed state, fading. Nothing registers it for the Return key: only a
    /// direct call reaches it.
    virtual void OnSubmit(PointerEvent& event);

    void AddListener(const Listener& action) override { _events.AddListener(action); }
    void RemoveListener(const Listener& action) override { _events.RemoveListener(action); }
    void AddListener(const LuaFunction& function) override { AddLuaListener(_events, function); }
    void RemoveListener(const LuaFunction& function) override { RemoveLuaListener(_events, function); }
    void RemoveAllListeners() override { _events.RemoveAllListeners(); }

    const std::string& name() const override { return Selectable::name(); }
    Ref<Transform> transform() const override { return Selectable::transform(); }

protected:
    void OnDestroy() override;

private:
    SimpleEvent<std::string> _events;
};

class PClickable_Dll::Runtime final : public PClickable_Dll {};

/// A control that fires with its name and true when the left button goes down on it, and false when it comes up,
/// while it is active; interactable or not. Main thread only.
class PPressable_Dll : public Selectable, public IUIPressable {
public:
    class Runtime;

    /// Replace the control's own handling: the state shows at once, and nothing is selected.
    void OnPointerDown(PointerEvent& event) override;
    void OnPointerUp(PointerEvent& event) override;
    void ManualInvoke(bool on) override;

    void AddListener(const Listener& action) override { _events.AddListener(action); }
    void RemoveListener(const Listener& action) override { _events.RemoveListener(action); }
    void AddListener(const LuaFunction& function) override { AddLuaListener(_events, function); }
    void RemoveListener(const LuaFunction& function) override { RemoveLuaListener(_events, function); }
    void RemoveAllListeners() override { _events.RemoveAllListeners(); }

protected:
    PPressable_Dll() = default;
    void OnDestroy() override;

private:
    SimpleEvent<std::string, bool> _events;
};

class PPressable_Dll::Runtime final : public PPressable_Dll {};

/// An invisible area that catches every pointer over its rectangle: it draws nothing, and no mask or filter keeps a
/// pointer off it. Main thread only.
class PTouchableRect_Dll : public Graphic, public IRaycastFilter {
public:
    bool AcceptsRaycast(Vector2, Ref<Camera>) const override { return true; }

protected:
    PTouchableRect_Dll() = default;
    void FillMesh(VertexStream&) override {}
    void UpdateGeometry() override {}
};

}  // namespace keln
