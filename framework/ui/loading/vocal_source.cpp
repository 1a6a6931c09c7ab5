/*
 * Turns a key into a clip file, waits for the load one frame at a time and then plays the clip.
 * Enabling and a new key both go through LoadStep, which stops the running routine and the audio
 * before it starts Play again, so an older load cannot put its clip over a newer one.
 */
#include "framework/ui/loading/vocal_source.h"

#include <fmt/format.h>

#include "framework/assets/catalogue/asset_utils.h"
#include "framework/assets/lang/x_lang.h"
#include "framework/foundation/runtime/global_logger.h"

namespace keln {

void PVocalSource_Dll::setSource(std::string key) {
    if (key == _source) return;
    _source = std::move(key);
    // While inactive the key is only stored; OnEnable starts it later.
    if (isActiveAndEnabled()) {
        LoadStep();
    } else {
        StopAudio();
    }
}

void PVocalSource_Dll::OnEnable() {
    UiBehaviour::OnEnable();
    LoadStep();
}

void PVocalSource_Dll::OnDisable() {
    StopRoutine();
    StopAudio();
    UiBehaviour::OnDisable();
}

void PVocalSource_Dll::OnDestroy() {
    StopRoutine();
    StopAudio();
    UiBehaviour::OnDestroy();
}

void PVocalSource_Dll::StopRoutine() {
    _process.Stop();
    _process = {};
}

void PVocalSource_Dll::StopAudio() {
    if (!_audio) return;
    _audio->Stop();
    _audio->clip = nullptr;
}

void PVocalSource_Dll::LoadStep() {
    StopRoutine();
    StopAudio();
    if (isActiveAndEnabled() && !_source.empty()) _process = StartRoutine(Play(_source));
}

Routine PVocalSource_Dll::Play(std::string key) {
    if (!_audio) {
        GlobalLogger::Error(fmt::format("{0} has no AudioListener", name()));
        co_return;
    }
    std::string file;
    // A key without a file ends quietly, whereas a file that yields no clip is logged below.
    if (!XLang::FindAudio(key, file)) {
        StopAudio();
        _process = {};
        co_return;
    }
    const std::shared_ptr<IAssetTask<AudioClip>> task = AssetUtils::Load<AudioClip>(file, AssetLife::SceneLife);
    while (!task->isDone()) co_yield Wait::Frame();
    // The wait can span many frames, so the state is checked again before the audio source is
    // touched.
    if (!isActiveAndEnabled()) co_return;
    if (const Ref<AudioClip> clip = task->asset()) {
        _audio->clip = clip;
        _audio->Play();
        co_return;
    }
    _audio->clip = nullptr;
    _audio->Stop();
    GlobalLogger::Error(fmt::format("{0} play {1} failed", name(), key));
}

}  // namespace keln
