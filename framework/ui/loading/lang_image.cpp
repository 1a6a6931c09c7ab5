/*
 * Shows a picture found by a language key. The base class runs the flow: setting a key or enabling
 * restarts one routine, which resolves the key to a file, starts the load, polls it each frame and
 * hands over the finished task. Two subclasses supply the steps, one for a plain sprite and one
 * for an oversize picture. Disabling clears the renderer, so enabling loads again. DisableRenderer
 * and Show use the renderer untested and count on the base class to have checked hasRenderer.
 */
#include "framework/ui/loading/lang_image.h"

#include <fmt/format.h>

#include "framework/assets/lang/x_lang.h"
#include "framework/foundation/runtime/file_tools.h"
#include "framework/foundation/runtime/global_logger.h"
#include "framework/foundation/runtime/scene_object_utils.h"
#include "framework/ui/loading/oversize_image.h"
#include "platform/core/log.h"

namespace keln {

void LangPicture::setIcon(std::string key) {
    if (key == _iconId) return;
    _iconId = std::move(key);
    if (isActiveAndEnabled()) LoadStep();
}

void LangPicture::OnWake() {
    UiBehaviour::OnWake();
    // A key that is already set wins; otherwise the file name part of `image.file` serves as the
    // key. With both empty there is none.
    if (_iconId.empty() && !image.file.empty()) _iconId = std::string(FileTools::GetFileName(image.file));
}

void LangPicture::OnEnable() {
    UiBehaviour::OnEnable();
    // Tried at each enabling until one is found, so a renderer added later is picked up the next
    // time.
    if (!hasRenderer()) FindRenderer();
    LoadStep();
}

void LangPicture::OnDisable() {
    ClearRenderer();
    UiBehaviour::OnDisable();
}

void LangPicture::OnDestroy() {
    _proc.Stop();
    _proc = {};
    ClearRenderer();
    UiBehaviour::OnDestroy();
}

std::string LangPicture::fullPath() const { return SceneObjectUtils::GetFullPath(transform()); }

void LangPicture::LoadStep() {
    // The task that the old routine waits on is left to finish; its result is never used.
    _proc.Stop();
    _proc = {};
    if (!_iconId.empty()) {
        // The routine resolves the key even without a renderer, so that a lost key is still reported.
        _proc = StartRoutine(Load(_iconId));
        return;
    }
    // Without a key the renderer is only hidden. Its old picture stays assigned until a load
    // replaces it or the object is disabled.
    if (hasRenderer())
        DisableRenderer();
    else
        LogNoRenderer();
}

// Takes the key by value: the routine runs on over several frames, while `_iconId` may change in
// between.
Routine LangPicture::Load(std::string key) {
    if (!isActiveAndEnabled()) co_return;
    std::string file;
    if (!Resolve(key, file)) {
        LogLost(key);
        if (hasRenderer()) DisableRenderer();
        co_return;
    }
    if (!hasRenderer()) co_return;
    const std::shared_ptr<ICoTask> task = StartLoad(file);
    while (true) {
        // Tested before the first wait, so a task that is already done is shown without losing a
        // frame.
        if (task->isDone()) {
            if (isActiveAndEnabled()) Show(*task, file);
            co_return;
        }
        // Gives up once disabled; the next enabling starts a routine of its own.
        if (!isActiveAndEnabled()) co_return;
        co_yield Wait::Frame();
    }
}

// ---- the plain picture ----

void LangImage_Dll::FindRenderer() { _renderer = GetComponent<IImage>(); }

void LangImage_Dll::DisableRenderer() { _renderer->setEnabled(false); }

void LangImage_Dll::ClearRenderer() {
    // OnDisable and OnDestroy call this without asking hasRenderer, so the test belongs here.
    if (!_renderer) return;
    _renderer->setEnabled(false);
    _renderer->setSprite(nullptr);
}

void LangImage_Dll::LogNoRenderer() { Log::Error(fullPath() + " has not renderer", Ref<Object>(this)); }

bool LangImage_Dll::Resolve(const std::string& key, std::string& file) { return XLang::FindSprite(key, file); }

void LangImage_Dll::LogLost(const std::string& key) {
    GlobalLogger::Error(fullPath() + ".iconId " + key + " lost", Ref<Object>(this));
}

std::shared_ptr<ICoTask> LangImage_Dll::StartLoad(const std::string& file) {
    return AssetUtils::Load<Sprite>(file, AssetLife::SceneLife);
}

void LangImage_Dll::Show(ICoTask& task, const std::string& file) {
    // The type must match what StartLoad asked for: a reference cast to the wrong one throws
    // std::bad_cast instead of giving null.
    const Ref<Sprite> sprite = dynamic_cast<IAssetTask<Sprite>&>(task).asset();
    _renderer->setSprite(sprite);
    _renderer->setEnabled(true);
    if (!sprite) Log::Error(file + " load fail");
}

// ---- the large picture ----

void LangOversizeImage_Dll::FindRenderer() { _renderer = GetComponent<OversizeImage_Dll>(); }

bool LangOversizeImage_Dll::hasRenderer() const { return static_cast<bool>(_renderer); }

void LangOversizeImage_Dll::DisableRenderer() { _renderer->setEnabled(false); }

void LangOversizeImage_Dll::ClearRenderer() {
    if (!_renderer) return;
    _renderer->setEnabled(false);
    _renderer->setSprites(nullptr);
}

void LangOversizeImage_Dll::LogNoRenderer() {
    Log::Error(fmt::format("{0} has no renderer ", fullPath()), Ref<Object>(this));
}

bool LangOversizeImage_Dll::Resolve(const std::string& key, std::string& file) {
    return XLang::FindOversize(key, file);
}

void LangOversizeImage_Dll::LogLost(const std::string& key) {
    GlobalLogger::Error(fmt::format("{0} not find lang image  at {1} ", fullPath(), key), Ref<Object>(this));
}

std::shared_ptr<ICoTask> LangOversizeImage_Dll::StartLoad(const std::string& file) {
    // Stored objects are asked for by their base type and cast when they arrive.
    return AssetUtils::LoadAsset<OversizeSprite_Dll>(file, AssetLife::SceneLife);
}

void LangOversizeImage_Dll::Show(ICoTask& task, const std::string& file) {
    // Cast to the task of the base type that StartLoad returns; the real type of the object is
    // tested next, where null stands for a missing or different one.
    const Ref<DataObject> loaded = dynamic_cast<IAssetTask<DataObject>&>(task).asset();
    if (const Ref<OversizeSprite_Dll> picture = dynamic_cast<OversizeSprite_Dll*>(loaded.get())) {
        _renderer->setSprites(picture);
        _renderer->setEnabled(true);
        return;
    }
    // Hides whatever was shown before, though its sprites stay assigned.
    _renderer->setEnabled(false);
    Log::Error(fmt::format("{0} not loaded", file));
}

}  // namespace keln
