#pragma once

#include <string>

#include "framework/foundation/value_field.h"
#include "framework/ui/core/ui_roles.h"
#include "platform/canvas/ui_behaviour.h"
#include "platform/media/audio_source.h"

namespace keln {

/// A localised voice clip by key, loaded with scene life and played on the template's audio source. A newer key
/// stops the voice and the older load. Main thread only.
class PVocalSource_Dll : public UiBehaviour, public IUIElement, public IValueField<std::string> {
public:
    const std::string& source() const { return _source; }
    void setSource(std::string key);
    void SetValue(std::string key) override { setSource(std::move(key)); }
    std::string GetValue() const override { return _source; }

    const std::string& name() const override { return UiBehaviour::name(); }
    Ref<Transform> transform() const override { return UiBehaviour::transform(); }

    /// Set on the template.
    Ref<AudioSource> _audio;

protected:
    PVocalSource_Dll() = default;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    void LoadStep();
    void StopAudio();
    void StopRoutine();
    Routine Play(std::string key);

    std::string _source;
    Routine _process;
};

}  // namespace keln
