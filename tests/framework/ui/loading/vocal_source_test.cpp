/*
 * Checks how a voice component reacts to a new string key. With no audio source attached, setting
 * a key logs an error that names the scene object; with one attached, it clears the current clip
 * and logs none. Both tests release the global logger before they read the captured log.
 */
#include "framework/ui/loading/vocal_source.h"

#include "framework/foundation/runtime/global_logger.h"
#include "tests/framework/ui/images/image_fixture.h"
#include "tests/support/silent_clip.h"

namespace keln {
namespace {

class Voice final : public PVocalSource_Dll {};

class VocalSource : public ImageFixture {};

TEST_F(VocalSource, AVoiceWithoutASourceIsReportedByName) {
    const Ref<Voice> voice = Add<Voice>(canvas);
    voice->sceneObject()->setName("greeter");
    voice->setSource("hello");
    EXPECT_EQ(voice->GetValue(), "hello");
    GlobalLogger::Release();
    EXPECT_THAT(log.messages(LogType::Error), testing::Contains(testing::HasSubstr("greeter has no AudioListener")));
}

TEST_F(VocalSource, ANewKeyStopsTheVoiceAndAnInactiveOneOnlyStores) {
    const Ref<Voice> voice = Add<Voice>(canvas);
    voice->_audio = Attach<AudioSource>(voice);
    voice->_audio->clip = support::SilentClip();
    voice->sceneObject()->SetActive(false);
    voice->setSource("hello");
    EXPECT_FALSE(voice->_audio->clip);
    // A second clip goes in so that the check after activation can tell a fresh clearing from the
    // one already seen.
    voice->_audio->clip = support::SilentClip();
    voice->sceneObject()->SetActive(true);  // the key is looked up again, and is not found
    EXPECT_FALSE(voice->_audio->clip);
    GlobalLogger::Release();
    EXPECT_TRUE(log.messages(LogType::Error).empty());
}

}  // namespace
}  // namespace keln
