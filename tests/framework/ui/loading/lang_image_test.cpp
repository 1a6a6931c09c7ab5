/*
 * Localised pictures and icons are given keys that cannot be found, empty keys and the
 * placeholder, and the tests check what is hidden, cleared or logged. Errors are read in steps:
 * `NewErrors` returns what was written since its last call, so each expectation covers just the
 * actions between two calls. Several tests deactivate the object first, because a widget reads its
 * stored state when it becomes active.
 */
#include "framework/ui/loading/lang_image.h"

#include "framework/foundation/runtime/global_logger.h"
#include "framework/ui/images/plain_image.h"
#include "framework/ui/loading/icon.h"
#include "framework/ui/loading/oversize_image.h"
#include "tests/framework/ui/images/image_fixture.h"

namespace keln {
namespace {

class Picture final : public PImage_Dll {};
class Large final : public OversizeImage_Dll {};
class Localised final : public LangImage_Dll {};
class LocalisedLarge final : public LangOversizeImage_Dll {};
class Icon final : public PIcon_Dll {};

// No catalogue is current here, so no key is found.
class LangPictures : public ImageFixture {
protected:
    // Lines that earlier tests left queued are not this one's.
    LangPictures() { NewErrors(); }

    /// The errors written since the last call.
    std::vector<std::string> NewErrors() {
        // Queued lines have to reach `log` before it is read, or they would be counted in a later
        // step.
        GlobalLogger::Release();
        std::vector<std::string> all = log.messages(LogType::Error);
        // With two errors seen and three in the log, this returns the third. The log must not
        // shrink between calls, as `seen_` is an offset into it.
        std::vector<std::string> fresh(all.begin() + static_cast<ptrdiff_t>(seen_), all.end());
        seen_ = all.size();
        return fresh;
    }

private:
    size_t seen_ = 0;
};

TEST_F(LangPictures, AMissingRendererAndALostKeyAreReportedInTheirOwnWords) {
    struct Case {
        std::function<Ref<LangPicture>()> make;
        std::function<Ref<Graphic>(Ref<LangPicture>)> renderer;
        std::string noRenderer;
        std::string lost;
    };
    // The two kinds word their errors differently, down to the trailing and doubled spaces, so the
    // texts must stay exactly as they are.
    const Case cases[] = {
        {[&] { return Ref<LangPicture>(Add<Localised>(canvas)); },
         [](Ref<LangPicture> beside) { return Ref<Graphic>(Attach<Picture>(beside)); }, "canvas/child has not renderer",
         "canvas/child.iconId flag lost"},
        {[&] { return Ref<LangPicture>(Add<LocalisedLarge>(canvas)); },
         [](Ref<LangPicture> beside) { return Ref<Graphic>(Attach<Large>(beside)); }, "canvas/child has no renderer ",
         "canvas/child not find lang image  at flag "},
    };
    for (const Case& one : cases) {
        // Without a renderer a key is still resolved, and only an empty key reports the missing renderer.
        const Ref<LangPicture> alone = one.make();
        EXPECT_THAT(NewErrors(), testing::ElementsAre(one.noRenderer)) << "enabled without a key";
        alone->setIcon("flag");
        // Only the start is compared, since more text follows the line break. The missing
        // renderer's line is matched whole and has no "[GlobalLog]" prefix.
        EXPECT_THAT(NewErrors(), testing::ElementsAre(testing::StartsWith("[GlobalLog]" + one.lost + "\r\n")));
        alone->setIcon("");
        EXPECT_THAT(NewErrors(), testing::ElementsAre(one.noRenderer));

        const Ref<LangPicture> beside = one.make();
        // Drops the missing renderer error written when the widget was made, before its renderer
        // was attached.
        NewErrors();
        const Ref<Graphic> renderer = one.renderer(beside);
        // Found when the widget is next enabled.
        beside->setEnabled(false);
        beside->setEnabled(true);
        // Shown by hand, so that the final check proves the lost key hid it.
        renderer->setEnabled(true);
        beside->setIcon("flag");
        // A single line here also covers the disabling and enabling above: the renderer was found
        // and not reported as missing.
        EXPECT_THAT(NewErrors(), testing::ElementsAre(testing::StartsWith("[GlobalLog]" + one.lost + "\r\n")));
        EXPECT_FALSE(renderer->enabled());
    }
}

TEST_F(LangPictures, AnEmptyKeyHidesThePictureWithoutTakingItAway) {
    const Ref<Picture> image = Add<Picture>(canvas);
    const Ref<Sprite> shown = Cut({0, 0, 8, 8});
    image->setSprite(shown);
    const Ref<Localised> localised = Attach<Localised>(image);
    localised->setIcon("flag");
    image->setEnabled(true);
    localised->setIcon("");
    EXPECT_FALSE(image->enabled());
    EXPECT_EQ(image->sprite(), shown);
}

TEST_F(LangPictures, WithoutAKeyTheStoredFileNamesIt) {
    const Ref<Picture> image = Add<Picture>(canvas);
    // Inactive while the file is set, so that the widget first becomes active with the file in
    // place. The key is then the file's name without folders and extension.
    image->sceneObject()->SetActive(false);
    const Ref<Localised> localised = Attach<Localised>(image);
    localised->image.file = "Assets/Res/Lang/zh_cn/ui/flag.png";
    image->sceneObject()->SetActive(true);
    EXPECT_EQ(localised->icon(), "flag");
}

TEST_F(LangPictures, TheIconPlaceholderIsNeverShownAndItsKeyClearsTheIcon) {
    const Ref<Picture> image = Add<Picture>(canvas);
    const Ref<Sprite> placeholder = Cut({0, 0, 8, 8});
    placeholder->setName("NullIcon");
    image->setSprite(placeholder);
    image->sceneObject()->SetActive(false);
    const Ref<Icon> icon = Attach<Icon>(image);
    image->sceneObject()->SetActive(true);
    EXPECT_FALSE(image->sprite());

    // An ordinary sprite this time, so that it is the key, not the sprite's name, that clears the
    // image.
    image->setSprite(Cut({0, 0, 8, 8}));
    image->setEnabled(true);
    icon->setIcon("NullIcon");
    EXPECT_FALSE(image->sprite());
    EXPECT_FALSE(image->enabled());
    EXPECT_THAT(NewErrors(), testing::IsEmpty());
}

}  // namespace
}  // namespace keln
