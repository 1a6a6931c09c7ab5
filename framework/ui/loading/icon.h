#pragma once

#include <string>

#include "framework/assets/catalogue/asset_utils.h"
#include "framework/foundation/value_field.h"
#include "framework/ui/core/ui_roles.h"
#include "framework/ui/loading/movie_clip.h"
#include "platform/canvas/ui_behaviour.h"

namespace keln {

/// An icon by its catalogue key: a still icon goes as a sprite into the `IImage` on its object, a moving one as a
/// `SpriteCollection_Dll` into the `PMovieClip_Dll` there. A newer key stops the older load, so the last key set is
/// the one shown. Main thread only.
class PIcon_Dll : public UiBehaviour, public IUIElement, public IValueField<std::string> {
public:
    /// Counts as no key.
    static constexpr std::string_view kNullIcon = "NullIcon";

    const std::string& icon() const { return _iconId; }
    void setIcon(std::string key);
    void SetValue(std::string key) override { setIcon(std::move(key)); }
    std::string GetValue() const override { return _iconId; }

    const std::string& name() const override { return UiBehaviour::name(); }
    Ref<Transform> transform() const override { return UiBehaviour::transform(); }

protected:
    PIcon_Dll() = default;
    void OnWake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    void LoadStep();
    void ClearRenderers();
    /// Keeps a clip that showed a moving icon from drawing over what comes next.
    void QuietMovie();
    Routine Load(std::string file, IconType kind);

    std::string _iconId;
    Routine _loadOperation;
    Ref<PMovieClip_Dll> _movie;
    Ref<IImage> _image;
};

}  // namespace keln
