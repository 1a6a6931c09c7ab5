/*
 * Drives a sprite animation from elapsed time, not by counting ticks, so a slow frame skips
 * pictures and does not stretch the clip. Play starts the Run routine, which works out frame and
 * loop number once per engine frame, hands the picture to ShowFrame and raises the events. The
 * timing fields must match the collection before ShowFrame is called, since it checks the index
 * against the cached frame count.
 */
#include "framework/ui/loading/movie_clip.h"

#include <algorithm>
#include <cmath>

#include "framework/foundation/runtime/scene_object_utils.h"
#include "platform/controls/image.h"
#include "platform/core/numeric.h"
#include "platform/device/frame_time.h"

namespace keln {

void PMovieClip_Dll::setAsset(Ref<SpriteCollection_Dll> asset) {
    if (_asset ? _asset == asset : !asset) return;
    _asset = asset;
    UpdateTiming();
    _frameIndex = 0;
}

void PMovieClip_Dll::UpdateTiming() {
    if (_asset) {
        // A rate of 0 counts as 3, giving an interval of 1/3 s, so the division never meets zero.
        _interval = 1.0f / static_cast<float>(std::max(3, _asset->frameRate));
        _totalFrame = static_cast<int32_t>(std::min<size_t>(_asset->sprites.size(), INT32_MAX));
    } else {
        _interval = 1;
        _totalFrame = 0;
    }
}

void PMovieClip_Dll::setFrameIndex(int32_t index) {
    if (index == _frameIndex) return;
    // Kept even when ShowFrame rejects it as out of range. During playback, Run replaces it on its
    // next pass, because the clock alone decides the frame.
    _frameIndex = index;
    ShowFrame(index);
}

void PMovieClip_Dll::ShowFrame(int32_t index) {
    if (!_asset || index < 0 || index >= _totalFrame) return;
    const std::shared_ptr<SpriteInfo> frame = _asset->GetInfoByIndex(index);
    if (frame == _currFrame) return;
    _currFrame = frame;
    if (const Ref<Image> image = dynamic_cast<Image*>(_graphic.get()))
        image->setSprite(frame ? frame->sprite : nullptr);
}

void PMovieClip_Dll::OnEnable() {
    UiBehaviour::OnEnable();
    if (!_graphic) _graphic = GetComponent<Graphic>();
    UpdateTiming();
    if (!_asset) return;
    if (autoPlay) {
        Play();
    } else {
        ShowFrame(0);
        _frameIndex = 0;
    }
}

void PMovieClip_Dll::Play() {
    if (!isActiveAndEnabled() || !_asset) return;
    _playing = true;
    _count = 0;
    // The old run ends first, otherwise two routines would write frames and counts in turn.
    _runner.Stop();
    _runner = {};
    ShowFrame(0);
    _runner = StartRoutine(Run());
}

Routine PMovieClip_Dll::Run() {
    const double start = Time::time();
    _frameIndex = 0;
    if (!_asset) co_return;
    while (maxLoops == -1 || _count < maxLoops) {
        co_yield Wait::Frame();
        // Single precision throughout: the float 1/fps is a hair above the exact interval, and only float
        // division rounds that back, so that 10 frames at 10 fps loop at exactly 1 s and show frame 5 at 0.5 s.
        const auto elapsed = static_cast<float>(Time::time() - start);
        const float loop = _interval * static_cast<float>(_totalFrame);
        // A collection without frames never completes a loop.
        const auto loops = loop > 0 ? SaturatingCast<int32_t>(std::trunc(elapsed / loop)) : 0;
        // With 3 frames at 4 fps, 1 s gives trunc(1 / 0.25) = 4, and 4 % 3 shows frame 1 in loop
        // 1.
        const int32_t frame =
            _totalFrame > 0 ? SaturatingCast<int32_t>(std::trunc(elapsed / _interval)) % _totalFrame : 0;
        if (frame != _frameIndex) {
            _frameIndex = frame;
            ShowFrame(frame);
        }
        // A delay that spans several loops raises Loop once, with the count jumping ahead.
        if (loops != _count) {
            _count = loops;
            _events.Invoke(MovieEvent::Loop);
        }
    }
    // The modulo has already wrapped to the start, so the last picture is put back.
    ShowFrame(_totalFrame - 1);
    _events.Invoke(MovieEvent::Complete);
    _runner = {};
    if (autoHide) {
        Stop();
    } else {
        _playing = false;
        _count = 0;
        _frameIndex = 0;
        _currFrame = nullptr;
    }
}

void PMovieClip_Dll::Reset() {
    _playing = false;
    _runner.Stop();
    _runner = {};
    _count = 0;
    _frameIndex = 0;
    // Forgetting the frame makes the next ShowFrame assign its sprite again, even if it is the
    // same one.
    _currFrame = nullptr;
}

void PMovieClip_Dll::Stop() {
    Reset();
    SceneObjectUtils::SetActive(sceneObject(), false);
}

void PMovieClip_Dll::OnDisable() {
    Reset();
    UiBehaviour::OnDisable();
}

void PMovieClip_Dll::OnDestroy() {
    Reset();
    RemoveAllListeners();
    UiBehaviour::OnDestroy();
}

}  // namespace keln
