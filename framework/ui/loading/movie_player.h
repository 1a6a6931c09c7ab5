#pragma once

#include <string>

#include "framework/foundation/runtime/simple_event.h"
#include "framework/ui/core/ui_roles.h"
#include "framework/ui/core/value_field_of.h"
#include "platform/canvas/ui_behaviour.h"
#include "platform/controls/raw_image.h"
#include "platform/media/audio_source.h"
#include "platform/media/video_player.h"

namespace keln {

/// A video widget: plays a catalogue video, or a web address, through the video player into a raw-texture graphic,
/// and raises its event with the object's name half a second after the video ends. Main thread only.
class PMoviePlayer_Dll : public UiBehaviour,
                         public ILuaEvent,
                         public IUIElement,
                         public ValueFieldOf<bool>,
                         public ValueFieldOf<std::string> {
public:
    using ValueFieldOf<bool>::SetValue;
    using ValueFieldOf<std::string>::SetValue;

    const std::string& file() const { return _url; }
    void setFile(std::string file) { _url = std::move(file); }

    void Play();
    /// Stops the player and its play routine; the graphic stays as it is.
    void Stop();

    void AddListener(const LuaFunction& call) override { AddLuaListener(_event, call); }
    void RemoveListener(const LuaFunction& call) override { RemoveLuaListener(_event, call); }
    void AddListener(const Delegate<void(std::string)>& call) { _event.AddListener(call); }
    void RemoveAllListeners() override { _event.RemoveAllListeners(); }

    const std::string& name() const override { return UiBehaviour::name(); }
    Ref<Transform> transform() const override { return UiBehaviour::transform(); }

    Ref<VideoPlayer> _videoPlayer;
    Ref<RawImage> _rawImage;
    /// Set on the template; not read here.
    Ref<AudioSource> audioSource;

protected:
    PMoviePlayer_Dll() = default;
    void OnWake() override;
    void OnDisable() override;
    void OnDestroy() override;

    /// True plays, false stops and hides.
    void SetFieldValue(bool play) override;
    bool GetFieldValue(std::type_identity<bool>) const override { return _playing; }
    void SetFieldValue(std::string file) override { setFile(std::move(file)); }
    std::string GetFieldValue(std::type_identity<std::string>) const override { return _url; }

private:
    void OnUpdate() override;
    void SetVisible(bool visible);
    void OnVideoEnd(Ref<VideoPlayer> player);
    Delegate<void(Ref<VideoPlayer>)> endHandler() { return {this, &PMoviePlayer_Dll::OnVideoEnd}; }
    Routine PlayVideo();
    Routine RaiseEnd();

    std::string _url;
    SimpleEvent<std::string> _event;
    bool _visible = false;
    bool _playing = false;
    Routine _player;
};

}  // namespace keln
