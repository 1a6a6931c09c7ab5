#pragma once

#include <string>

#include "framework/assets/lang/x_lang.h"
#include "framework/foundation/runtime/scene_object_pool.h"
#include "platform/core/object.h"
#include "platform/device/frame_time.h"
#include "platform/graphics/screen.h"
#include "platform/scene/engine.h"
#include "platform/scene/scene.h"

namespace keln {

/// What one widget test leaves for the next, undone, so that a test program passes run whole as well as one test per
/// process. A fixture derives from it, after its test base.
///
/// On entry it runs a frame of no length: the frame clocks and the tween manager's last time come up to the test's
/// start, so that its first frame has the length it is given whether the process ran frames before or not. On exit
/// the loaded scenes go with the objects the test made in them (what is kept across scenes belongs to the process's
/// facilities), the object pools are emptied and dropped, the lookups of localised files are forgotten, and the time
/// scale and the screen's size are back at their defaults.
class CleanScreen {
public:
    CleanScreen() { platform::Engine::RunFrame(); }
    ~CleanScreen() {
        platform::Time::setTimeScale(1);
        // The size a screen has with no window, which some fixtures change.
        platform::Screen::SetSize(1280, 720);
        for (const Ref<platform::Scene>& scene : platform::Scene::Loaded()) platform::DestroyImmediate(scene);
        // Pools go by template name, and a test's templates often share a name with another test's.
        SceneObjectPool::ClearPool(LifeMode::LongLife);
        SceneObjectPool::ClearPool(LifeMode::SceneLife);
        // Where localised pictures and voices were found, or not, by their bare names stays cached until a language
        // is read again: reading one of no words forgets it.
        const std::string language = XLang::currentLang();
        XLang::Parse(kNoLanguage, {});
        XLang::setCurrentLang(language);
    }
    CleanScreen(const CleanScreen&) = delete;
    CleanScreen& operator=(const CleanScreen&) = delete;

private:
    static constexpr const char* kNoLanguage = "no language of the tests";
};

}  // namespace keln
