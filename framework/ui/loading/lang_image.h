#pragma once

#include <memory>
#include <string>

#include "framework/assets/catalogue/asset_utils.h"
#include "framework/foundation/value_field.h"
#include "framework/runtime/tasks/co_task.h"
#include "framework/ui/core/ui_roles.h"
#include "platform/canvas/ui_behaviour.h"

namespace keln {

class OversizeImage_Dll;

/// What the two localised pictures share: a key resolved for the current language, loaded with scene life and shown
/// in the renderer on the same object. A newer key stops the load of an older one, so a stale picture never lands.
/// Main thread only.
class LangPicture : public UiBehaviour, public IUIElement, public IValueField<std::string> {
public:
    const std::string& icon() const { return _iconId; }
    void setIcon(std::string key);
    void SetValue(std::string key) override { setIcon(std::move(key)); }
    std::string GetValue() const override { return _iconId; }

    const std::string& name() const override { return UiBehaviour::name(); }
    Ref<Transform> transform() const override { return UiBehaviour::transform(); }

    /// Only gives the key when the template sets none.
    AssetPtr image;

protected:
    LangPicture() = default;
    void OnWake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

    virtual void FindRenderer() = 0;
    virtual bool hasRenderer() const = 0;
    virtual void DisableRenderer() = 0;
    /// Disabled, with no picture.
    virtual void ClearRenderer() = 0;
    virtual void LogNoRenderer() = 0;
    virtual bool Resolve(const std::string& key, std::string& file) = 0;
    virtual void LogLost(const std::string& key) = 0;
    virtual std::shared_ptr<ICoTask> StartLoad(const std::string& file) = 0;
    virtual void Show(ICoTask& task, const std::string& file) = 0;

    std::string fullPath() const;

private:
    void LoadStep();
    Routine Load(std::string key);

    std::string _iconId;
    Routine _proc;
};

/// A localised picture in the `IImage` beside it.
class LangImage_Dll : public LangPicture {
public:
    /// Set on the template; never read.
    enum class Source : int32_t { Static = 0, Dynamic = 1 };
    Source source = Source::Static;

protected:
    LangImage_Dll() = default;
    void FindRenderer() override;
    bool hasRenderer() const override { return static_cast<bool>(_renderer); }
    void DisableRenderer() override;
    void ClearRenderer() override;
    void LogNoRenderer() override;
    bool Resolve(const std::string& key, std::string& file) override;
    void LogLost(const std::string& key) override;
    std::shared_ptr<ICoTask> StartLoad(const std::string& file) override;
    void Show(ICoTask& task, const std::string& file) override;

private:
    friend struct UiLoadingRegistration;
    Ref<IImage> _renderer;
};

/// A localised large picture in the `OversizeImage_Dll` beside it.
class LangOversizeImage_Dll : public LangPicture {
public:
    enum class Source : int32_t { Static = 0, Dynamic = 1 };
    Source source = Source::Static;

protected:
    LangOversizeImage_Dll() = default;
    void FindRenderer() override;
    bool hasRenderer() const override;
    void DisableRenderer() override;
    void ClearRenderer() override;
    void LogNoRenderer() override;
    bool Resolve(const std::string& key, std::string& file) override;
    void LogLost(const std::string& key) override;
    std::shared_ptr<ICoTask> StartLoad(const std::string& file) override;
    void Show(ICoTask& task, const std::string& file) override;

private:
    friend struct UiLoadingRegistration;
    Ref<OversizeImage_Dll> _renderer;
};

}  // namespace keln
