#pragma once

#include <memory>

#include "framework/foundation/runtime/simple_event.h"
#include "framework/foundation/value_field.h"
#include "framework/ui/core/ui_roles.h"
#include "framework/ui/images/sprite_collection.h"
#include "platform/canvas/graphic.h"
#include "platform/canvas/ui_behaviour.h"

namespace keln {

enum class MovieEvent : int32_t { Loop = 0, Complete = 1 };

/// A frame animation: steps through the sprites of a `SpriteCollection_Dll` at its frame rate (at least 3 a second)
/// into the sprite image on its object, counts loops and raises `MovieEvent`s. Main thread only.
class PMovieClip_Dll : public UiBehaviour,
                       public IEventDispatcher<MovieEvent>,
                       public IValueField<int32_t>,
                       public IUIEffect {
public:
    Ref<SpriteCollection_Dll> asset() const { return _asset; }
    void setAsset(Ref<SpriteCollection_Dll> asset);
    int32_t frameIndex() const { return _frameIndex; }
    void setFrameIndex(int32_t index);
    bool playing() const override { return _playing; }

    void Play() override;
    /// Resets and deactivates the object.
    void Stop();

    void AddListener(const Listener& action) override { _events.AddListener(action); }
    void RemoveListener(const Listener& action) override { _events.RemoveListener(action); }
    void RemoveAllListeners() override { _events.RemoveAllListeners(); }
    void SetValue(int32_t index) override { setFrameIndex(index); }
    int32_t GetValue() const override { return _frameIndex; }

    /// -1 is endless.
    int32_t maxLoops = -1;
    bool autoPlay = false;
    /// Stop and hide the object when the loops are done.
    bool autoHide = true;

protected:
    PMovieClip_Dll() = default;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    friend struct UiLoadingRegistration;
    friend class PIcon_Dll;

    void UpdateTiming();
    void ShowFrame(int32_t index);
    /// `Stop` without deactivating.
    void Reset();
    Routine Run();

    Ref<SpriteCollection_Dll> _asset;
    Ref<Graphic> _graphic;
    int32_t _frameIndex = 0;
    float _interval = 1;
    int32_t _count = 0;
    int32_t _totalFrame = 0;
    bool _playing = false;
    Routine _runner;
    SimpleEvent<MovieEvent> _events;
    /// Kept alive here, so that it outlasts a collection swapped under it.
    std::shared_ptr<SpriteInfo> _currFrame;
};

}  // namespace keln
