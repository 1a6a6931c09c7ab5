/*
 * Runs a video from address to picture in a routine: hide the graphic, prepare, play, wait for a
 * texture, then show. OnUpdate feeds the player's texture to the graphic while it plays. The end
 * of the video comes back through a listener, which starts a second, delayed routine for the
 * event.
 */
#include "framework/ui/loading/movie_player.h"

#include "framework/assets/catalogue/data_asset_kinds.h"

namespace keln {

void PMoviePlayer_Dll::OnWake() {
    UiBehaviour::OnWake();
    if (!_videoPlayer) _videoPlayer = GetComponent<VideoPlayer>();
    if (!_rawImage) _rawImage = GetComponent<RawImage>();
    if (_videoPlayer) {
        _videoPlayer->isLooping = false;
        _videoPlayer->playOnAwake = false;
    }
    // Takes the graphic's real state first: if it is enabled, _visible becomes true and the next
    // call gets past the equality check and hides it.
    _visible = _rawImage && _rawImage->enabled();
    SetVisible(false);
}

void PMoviePlayer_Dll::SetVisible(bool visible) {
    if (visible == _visible) return;
    _visible = visible;
    if (_rawImage) _rawImage->setEnabled(visible);
}

void PMoviePlayer_Dll::Play() {
    if (_videoPlayer) {
        // Removing before adding keeps a single subscription when Play is called again, so one
        // ending is reported once.
        _videoPlayer->loopPointReached.RemoveListener(endHandler());
        _videoPlayer->loopPointReached.AddListener(endHandler());
    }
    _player = StartRoutine(PlayVideo());
}

Routine PMoviePlayer_Dll::PlayVideo() {
    SetVisible(false);
    if (!_videoPlayer) co_return;
    _videoPlayer->source = VideoSource::Url;
    // The address is read here, so a file set later waits for the next Play.
    _videoPlayer->setUrl(Asset_Video::URL(_url));
    _videoPlayer->Prepare();
    while (!_videoPlayer->isPrepared()) co_yield Wait::Frame();
    _videoPlayer->Play();
    while (!_videoPlayer->texture()) co_yield Wait::Frame();
    SetVisible(true);
}

void PMoviePlayer_Dll::OnUpdate() {
    if (!isActiveAndEnabled() || !_videoPlayer || !_rawImage) return;
    if (_videoPlayer->isPlaying() && _videoPlayer->texture()) _rawImage->setTexture(_videoPlayer->texture());
}

void PMoviePlayer_Dll::OnVideoEnd(Ref<VideoPlayer> player) {
    if (player) player->loopPointReached.RemoveListener(endHandler());
    // This routine is not held in _player, so Stop leaves a pending event alone, while
    // StopAllRoutines cancels it.
    StartRoutine(RaiseEnd());
}

Routine PMoviePlayer_Dll::RaiseEnd() {
    co_yield Wait::Seconds(0.5);
    _event.Invoke(sceneObject()->name());
}

void PMoviePlayer_Dll::Stop() {
    // The play routine stops too, so that it cannot start the player again.
    _player.Stop();
    _player = {};
    if (!_videoPlayer) return;
    _videoPlayer->loopPointReached.RemoveListener(endHandler());
    _videoPlayer->Stop();
}

void PMoviePlayer_Dll::SetFieldValue(bool play) {
    StopAllRoutines();
    _player = {};
    if (play) {
        Play();
    } else {
        if (_videoPlayer) {
            _videoPlayer->loopPointReached.RemoveListener(endHandler());
            _videoPlayer->Stop();
        }
        SetVisible(false);
    }
    // Records the last value written; calling Play or Stop directly does not change it.
    _playing = play;
}

void PMoviePlayer_Dll::OnDisable() {
    if (_videoPlayer) _videoPlayer->loopPointReached.RemoveListener(endHandler());
    StopAllRoutines();
    _player = {};
    UiBehaviour::OnDisable();
}

void PMoviePlayer_Dll::OnDestroy() {
    RemoveAllListeners();
    UiBehaviour::OnDestroy();
}

}  // namespace keln
