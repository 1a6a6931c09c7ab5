/*
 * Loads an icon by key and shows it through the image or the movie clip on the same object.
 * Setting a key or enabling restarts a single routine, which waits for the asset frame by frame
 * and then fills the matching renderer. Disabling clears both renderers and enabling loads again,
 * so a key set while disabled is only stored until then.
 */
#include "framework/ui/loading/icon.h"

#include <fmt/format.h>

#include "platform/core/error.h"

namespace keln {

void PIcon_Dll::setIcon(std::string key) {
    // The same key is not loaded again, even if its last load brought nothing.
    if (key == _iconId) return;
    _iconId = std::move(key);
    if (isActiveAndEnabled()) LoadStep();
}

void PIcon_Dll::OnWake() {
    UiBehaviour::OnWake();
    _movie = GetComponent<PMovieClip_Dll>();
    _image = GetComponent<IImage>();
}

void PIcon_Dll::OnEnable() {
    UiBehaviour::OnEnable();
    // The template's placeholder is not shown.
    if (_image && _image->sprite() && _image->sprite()->name() == kNullIcon) _image->setSprite(nullptr);
    LoadStep();
}

void PIcon_Dll::OnDisable() {
    ClearRenderers();
    UiBehaviour::OnDisable();
}

void PIcon_Dll::OnDestroy() {
    _loadOperation.Stop();
    _loadOperation = {};
    ClearRenderers();
    UiBehaviour::OnDestroy();
}

void PIcon_Dll::LoadStep() {
    // The task that the old routine waits on finishes unwatched.
    _loadOperation.Stop();
    _loadOperation = {};
    std::string file;
    IconType kind = IconType::Image;
    if (_iconId.empty() || _iconId == kNullIcon || !IconUtils::TryGet(_iconId, file, kind)) {
        ClearRenderers();
        return;
    }
    _loadOperation = StartRoutine(Load(std::move(file), kind));
}

void PIcon_Dll::QuietMovie() {
    if (!_movie) return;
    _movie->Reset();
    _movie->setEnabled(false);
}

void PIcon_Dll::ClearRenderers() {
    // The clip is reset and disabled, not stopped: stopping would deactivate this very object.
    if (_movie) {
        _movie->setAsset(nullptr);
        QuietMovie();
    }
    if (_image) {
        _image->setSprite(nullptr);
        _image->setEnabled(false);
    }
}

Routine PIcon_Dll::Load(std::string file, IconType kind) {
    if (kind == IconType::Movie) {
        if (!_movie) co_return;
    } else if (kind == IconType::Image) {
        if (!_image) co_return;
    } else {
        throw ArgumentOutOfRangeError("type", fmt::format("{} is no icon type", static_cast<int32_t>(kind)));
    }
    // Setting A and then B within one frame stops A's routine here, before its asset is asked for.
    co_yield Wait::Frame();
    if (kind == IconType::Image) {
        const std::shared_ptr<IAssetTask<Sprite>> task = AssetUtils::Load<Sprite>(file, AssetLife::SceneLife);
        while (!task->isDone()) co_yield Wait::Frame();
        // OnDisable clears the renderers without stopping this routine, so a load that finishes
        // later must not fill them again.
        if (!isActiveAndEnabled()) co_return;
        // Done only now, so an earlier moving icon stays up until the new sprite has arrived.
        QuietMovie();
        _image->setSprite(task->asset());
        _image->setEnabled(true);
        co_return;
    }
    // Stored objects are asked for by their base type and cast when they arrive.
    const std::shared_ptr<IAssetTask<DataObject>> task =
        AssetUtils::LoadAsset<SpriteCollection_Dll>(file, AssetLife::SceneLife);
    while (!task->isDone()) co_yield Wait::Frame();
    if (!isActiveAndEnabled()) co_return;
    const Ref<DataObject> loaded = task->asset();
    // The cast gives null for a missing object or one of another type, and the clip is then left
    // without an asset.
    _movie->setAsset(Ref<SpriteCollection_Dll>(dynamic_cast<SpriteCollection_Dll*>(loaded.get())));
    _movie->setEnabled(true);
    if (_image) _image->setEnabled(true);
}

}  // namespace keln
