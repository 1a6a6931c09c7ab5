#pragma once

#include <memory>
#include <string>
#include <vector>

#include "framework/foundation/runtime/simple_event.h"
#include "framework/foundation/value_field.h"
#include "platform/core/delegate.h"
#include "platform/graphics/material.h"
#include "platform/graphics/sprite.h"
#include "platform/math/color.h"
#include "platform/math/vector.h"
#include "platform/scene/scene_object.h"
#include "platform/script/lua_function.h"

namespace keln {

/// What every widget shows to script code: the name of its scene object, and its transform.
class IUIElement {
public:
    virtual const std::string& name() const = 0;
    virtual Ref<Transform> transform() const = 0;

protected:
    ~IUIElement() = default;
};

/// The lower and upper bound of a widget's value. Stored as given: the widget that holds them decides what a reversed
/// range means. Main thread only.
template <class T>
class IRangeField {
public:
    virtual void SetRange(T min, T max) = 0;
    virtual void GetRange(T& min, T& max) const = 0;

protected:
    ~IRangeField() = default;
};

/// An event source that script functions can listen to. A function is converted to the event's callback type through
/// the Lua binding; converting the same function again gives an equal callback, which is how it is removed.
class ILuaEvent : public virtual IEventInvoker {
public:
    virtual void AddListener(const LuaFunction& function) = 0;
    virtual void RemoveListener(const LuaFunction& function) = 0;
};

/// An event dispatcher that script functions can listen to as well. `RemoveAllListeners` reaches both sides.
template <class... Arguments>
class ILuaEventDispatcher : public IEventDispatcher<Arguments...>, public ILuaEvent {
public:
    using IEventDispatcher<Arguments...>::AddListener;
    using IEventDispatcher<Arguments...>::RemoveListener;
    using ILuaEvent::AddListener;
    using ILuaEvent::RemoveListener;
};

/// The usual implementation of the script side: forwards to the widget's `SimpleEvent`.
template <class... Arguments>
void AddLuaListener(SimpleEvent<Arguments...>& event, const LuaFunction& function) {
    event.AddListener(function.As<Delegate<void(Arguments...)>>());
}
template <class... Arguments>
void RemoveLuaListener(SimpleEvent<Arguments...>& event, const LuaFunction& function) {
    event.RemoveListener(function.As<Delegate<void(Arguments...)>>());
}

/// Fires with the widget's name when it is clicked.
class IUIClickable : public ILuaEventDispatcher<std::string> {
public:
    /// Fires as a click would.
    virtual void ManualInvoke() = 0;
};

/// Fires with the widget's name and a value when it is clicked; implemented by script code.
template <class T>
class IUIClickableOf : public ILuaEventDispatcher<std::string, T> {};

/// Fires with the widget's name and true when pressed, false when released.
class IUIPressable : public ILuaEventDispatcher<std::string, bool> {
public:
    virtual void ManualInvoke(bool on) = 0;
};

/// Fires with the widget's name and its new value.
template <class T>
class IUIChangable : public ILuaEventDispatcher<std::string, T> {};

/// The forms of script-side widgets that fire with their name alone.
class IUIChangableName : public ILuaEventDispatcher<std::string> {};
class IUIComplete : public ILuaEventDispatcher<std::string> {};

/// A container of selectable items; implemented by script code.
class ISelectableContainer : public IUIElement, public IUIChangableName {
public:
    virtual int32_t selectedIndex() const = 0;
    virtual void setSelectedIndex(int32_t index) = 0;
    virtual int32_t length() const = 0;
};

/// What the canvas draws of an image widget.
class IImage {
public:
    virtual Ref<Sprite> sprite() const = 0;
    virtual void setSprite(Ref<Sprite> sprite) = 0;
    virtual Ref<Sprite> overrideSprite() const = 0;
    virtual void setOverrideSprite(Ref<Sprite> sprite) = 0;
    virtual Ref<Material> material() const = 0;
    virtual void setMaterial(Ref<Material> material) = 0;
    virtual Color color() const = 0;
    virtual void setColor(Color color) = 0;
    virtual void SetMaterialDirty() = 0;
    virtual void SetVerticesDirty() = 0;
    virtual bool enabled() const = 0;
    virtual void setEnabled(bool enabled) = 0;

protected:
    ~IImage() = default;
};

/// A widget that plays something once started.
class IUIEffect {
public:
    virtual void Play() = 0;
    virtual bool playing() const = 0;

protected:
    ~IUIEffect() = default;
};

/// A shape that masks a mesh; implemented by script code.
class IMeshMask {
public:
    virtual ~IMeshMask() = default;
    virtual void GetVertics(std::vector<Vector3>& vertices) = 0;
    virtual void GetTriangles(std::vector<int32_t>& triangles) = 0;
    virtual Ref<Transform> transform() const = 0;
};

/// Something that names the templates it will instantiate, so that they can be pooled ahead; implemented by script
/// code.
class IPreInstantiatable {
public:
    virtual ~IPreInstantiatable() = default;
    virtual std::vector<Ref<SceneObject>> GetInstantiatePrefabs() = 0;
};

/// A value that a tween drives by its progress, from 0 to 1. Declared for script code; nothing here drives it.
class ITweenValue {
public:
    virtual ~ITweenValue() = default;
    virtual void TweenValue(float percentage) = 0;
    virtual bool ignoreTimeScale() const = 0;
    virtual float duration() const = 0;
    virtual bool ValidTarget() const = 0;
};

}  // namespace keln
