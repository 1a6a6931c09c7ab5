/*
 * Injects keys, focus changes and mouse presses, lets frames run, and then checks what the
 * shortcuts made of them. The effects show up in two records: the journal kept by the game's code
 * module and a Lua table filled by recording functions that SetUp preloads. Reading either record
 * empties it, so an expectation covers just what happened since the previous read, and tests read
 * once merely to discard the noise of their own preparation. The module outlives a test, so
 * TearDown clears its journal, the scene objects and the preloaded Lua modules.
 */
#include "shell/desktop/gameplay_keyboard_shortcuts.h"

#include <fmt/format.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <map>

#include "framework/assets/lua/lua_manager.h"
#include "platform/canvas/rect_transform.h"
#include "platform/controls/button.h"
#include "platform/core/file.h"
#include "platform/device/frame_time.h"
#include "platform/graphics/camera.h"
#include "platform/graphics/screen.h"
#include "platform/modules/code_modules.h"
#include "platform/reflect/conversion.h"
#include "platform/scene/engine.h"
#include "platform/scene/scene.h"
#include "platform/script/lua_state.h"
#include "shell/register_types.h"
#include "tests/shell/process_state.h"
#include "tests/support/interactive_canvas.h"
#include "tests/support/log_capture.h"

namespace {

using namespace platform;
using shell::GameplayKeyboardShortcuts;
using support::RunFrames;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;

/// A game's screen as the shortcuts see it: its code module, its Lua modules, the HUD's skill buttons and the layers.
class Shortcuts : public testing::Test {
protected:
    // The order matters: the platform runs and the shell's types are registered before the module
    // and Lua start, and the recorders and the HUD's tree stand before Install creates the
    // shortcuts that look for them.
    void SetUp() override {
        support::StartDrivenPlatform();
        keln::RegisterShellTypes();
        // As a launch does: its start forgets what an earlier one's shortcuts knew.
        Engine::Start([] {});
        Screen::SetSize(1280, 720);
        // A module is never unloaded: the process loads it once.
        static Module& loaded = CodeModules::Load(ReadFile(KELN_MODULE_FOLDER "/shell/game_ui.bytes"));
        game = &loaded;
        keln::LuaManager::Init();
        // A preload function runs at the first require of its name, so the shortcuts receive these
        // tables in place of real modules. A recorder appends its name, a space and its argument
        // as text: keyboardAction called with 'bag' leaves "keyboardAction bag".
        keln::LuaManager::luaState()->Run(R"(
            calls = {}
            local function record(name)
                return function(argument) calls[#calls + 1] = name .. ' ' .. tostring(argument) end
            end
            package.preload.mainicon_entry_config = function()
                return {keyboardAction = record('keyboardAction')}
            end
            package.preload.BottomMidMediator_Scene = function() return {keyboardUseSlot = record('keyboardUseSlot')} end
            package.preload.ChatMediator_Common = function()
                return {keyboardFocus = record('keyboardFocus'), keyboardSubmit = record('keyboardSubmit')}
            end)");
        canvas = support::InteractiveCanvas();
        uiRoot = Stretched("UIRoot", canvas);
        const Ref<Transform> groupUi = Stretched("Group_UI", uiRoot);
        free = Stretched("Free", groupUi);
        // The innermost call runs first, so this builds Bottom, BottomRightlPanel_Scene, content
        // and sub_0 from the top down. The path has to match the SkillRoot constant that the last
        // test compares, or the digit keys find no buttons.
        skillRoot = RectTransform::Create(
            "sub_0", RectTransform::Create("content", RectTransform::Create("BottomRightlPanel_Scene",
                                                                            RectTransform::Create("Bottom", groupUi))));
        GameplayKeyboardShortcuts::Install();
        // Deadlines come due on frames of 1/64 s counted from here: begin on a whole one, as the process's first test
        // does, so that a deadline and a frame that meet compare alike wherever the clock stands.
        const double now = Time::unscaledTime();
        // With the clock at 10.3 s, 10.3 * 64 is 659.2, rounded up to 660, and 660 / 64 is
        // 10.3125, so one frame of 0.0125 s is run. A clock already on a whole frame gives a frame
        // of length zero.
        RunFrames(1, std::ceil(now * 64) / 64 - now);
        Journal();
    }

    /// Over the whole of its parent.
    static Ref<RectTransform> Stretched(std::string name, Ref<Transform> parent) {
        // Anchors in the parent's opposite corners and a size delta of zero make the rectangle
        // follow its parent's size.
        const Ref<RectTransform> rect = RectTransform::Create(std::move(name), parent);
        rect->setAnchorMin({0, 0});
        rect->setAnchorMax({1, 1});
        rect->setSizeDelta({0, 0});
        return rect;
    }

    // The result of FindType is dereferenced at once, so the name has to be one the module
    // defines, spelled with its namespace.
    const Type& GameType(std::string_view name) const { return *game->FindType(name); }

    /// What the game's code module was asked, since the last look.
    std::vector<std::string> Journal() const {
        return FromValue<std::vector<std::string>>(GameType("game.Journal").Call("Take", {}));
    }
    /// And its Lua modules.
    std::vector<std::string> LuaCalls() const {
        // The calls travel as one string joined by '|', so no recorded argument may contain that
        // character. Taking them also replaces the table, which starts the next look empty.
        const std::string calls = keln::LuaManager::luaState()->Run<std::string>(
            "local taken = table.concat(calls, '|'); calls = {}; return taken");
        // Without this an empty string would come back as one empty entry, and the IsEmpty
        // expectations would fail.
        if (calls.empty()) return {};
        std::vector<std::string> split;
        for (size_t start = 0;;) {
            const size_t bar = calls.find('|', start);
            // For "a 1|b 2" the first bar is at 3, giving "a 1" and a new start of 4. The next
            // search finds none, and the huge count that npos - 4 makes is cut by substr at the
            // end of the string, giving "b 2".
            split.push_back(calls.substr(start, bar - start));
            if (bar == std::string::npos) return split;
            start = bar + 1;
        }
    }
    // Drops the queries about open panels, which are questions and not effects. The whole journal
    // is consumed all the same, so the dropped lines cannot be read afterwards.
    std::vector<std::string> OnlyPresses() const {
        std::vector<std::string> presses = Journal();
        std::erase_if(presses, [](const std::string& line) { return line.starts_with("IsPanelOpen"); });
        return presses;
    }

    void SetOpen(std::string_view panel, bool open) const {
        const Value arguments[] = {Value(panel), Value(open)};
        GameType("game.mediator.PanelManager").Call("SetOpen", {}, arguments);
    }
    void OpenHud() const { SetOpen("BottomRightlPanel_Scene", true); }

    /// A skill button three levels below its group.
    void AddSkillButton(std::string_view group, std::string name) const {
        // The group is reused when it exists, so a second button under the same group name gets a
        // slot of its own beside the first. Groups keep the order in which tests first name them,
        // which need not be the order of their numbers.
        Ref<Transform> groupObject = skillRoot->Find(group);
        if (!groupObject) groupObject = RectTransform::Create(std::string(group), skillRoot);
        const Ref<RectTransform> button = RectTransform::Create(
            std::move(name), RectTransform::Create("frame", RectTransform::Create("slot", groupObject)));
        button->sceneObject()->AddComponent(GameType("game.ui.SkillTrigger_Normal"));
    }

    Ref<InputField> Field(std::string name, Ref<Transform> parent) const {
        return support::PlaceControl<InputField>(std::move(name), parent ? parent : canvas, {0, 600, 300, 40});
    }
    // Runs a frame after changing the selection so that the shortcuts notice it; null takes the
    // focus from whatever had it. Tests that count frames must include this one.
    void Focus(Ref<InputField> field) const {
        EventSystem::current()->setSelected(field ? field->sceneObject() : nullptr);
        RunFrames(1);
    }

    // Neither this nor Let runs a frame, so several keys can change before the shortcuts next
    // look.
    void Hold(Key key) const { InjectInput::KeyDown(key); }
    void Let(Key key) const { InjectInput::KeyUp(key); }

    /// The module outlives the test: the next one begins a screen of its own.
    void TearDown() override {
        if (GameplayKeyboardShortcuts::instance())
            DestroyImmediate(GameplayKeyboardShortcuts::instance()->sceneObject());
        if (canvas) DestroyImmediate(canvas->sceneObject());
        GameType("game.Journal").Call("Forget", {});
        // One test puts an empty table into package.loaded. Left there, a later require in the
        // same Lua state would return it and never reach the recorders that the next SetUp
        // preloads.
        keln::LuaManager::luaState()->Run(R"(
            for _, name in ipairs({'mainicon_entry_config', 'BottomMidMediator_Scene', 'ChatMediator_Common'}) do
                package.loaded[name] = nil
                package.preload[name] = nil
            end)");
    }

    // Being the first member declared here, it is constructed before the others, ahead of SetUp,
    // and destroyed after them, once TearDown has finished.
    const keln::shell::StartUndone startUndone;
    const Module* game = nullptr;
    Ref<RectTransform> canvas;
    Ref<RectTransform> uiRoot;
    Ref<RectTransform> free;
    Ref<RectTransform> skillRoot;
    // Captures from the construction of the fixture, before SetUp, which is why the message that
    // Install logs can be found in it.
    support::LogCapture log;
};

// The space that ends the prefix keeps out "Keyboard shortcuts installed". Unlike the journals the
// log is not emptied by reading, so the counts in a test add up from its start.
std::vector<std::string> Ignored(const support::LogCapture& log) {
    std::vector<std::string> lines = log.messages(LogType::Log);
    std::erase_if(lines, [](const std::string& line) { return !line.starts_with("Keyboard shortcut "); });
    return lines;
}

TEST_F(Shortcuts, InstallingMakesOneLastingObject) {
    const Ref<GameplayKeyboardShortcuts> shortcuts = GameplayKeyboardShortcuts::instance();
    ASSERT_TRUE(shortcuts);
    EXPECT_EQ(shortcuts->sceneObject()->name(), "GameplayKeyboardShortcuts");
    EXPECT_EQ(shortcuts->sceneObject()->scene(), Scene::Persistent());
    // A second Install must keep the existing instance; two of them would answer each key twice.
    GameplayKeyboardShortcuts::Install();
    EXPECT_EQ(GameplayKeyboardShortcuts::instance(), shortcuts);
    EXPECT_THAT(log.messages(LogType::Log), testing::Contains("Keyboard shortcuts installed"));
}

TEST_F(Shortcuts, PanelKeysCallTheLuaActionOnlyWithTheHudOpenAndNoModifier) {
    // Nothing is focused here and no modifier is down, so the closed HUD alone refuses the key, as
    // hud=False in the line says.
    support::PressKeys({Key::I});
    EXPECT_THAT(LuaCalls(), IsEmpty());
    ASSERT_EQ(Ignored(log).size(), 1u);
    EXPECT_THAT(Ignored(log)[0], HasSubstr("Keyboard shortcut I ignored: focused=True focusedInputs= textInput=False "
                                           "selected=- ime='' softKeyboard=False blockedUntilFrame=-1 hud=False "
                                           "panelManager=True"));
    OpenHud();
    const std::pair<Key, const char*> keys[] = {{Key::I, "bag"},   {Key::V, "bag"},      {Key::C, "character"},
                                                {Key::Tab, "map"}, {Key::U, "settings"}, {Key::KeypadEnter, "chat"},
                                                {Key::G, "guild"}};
    for (const auto& [key, action] : keys) {
        support::PressKeys({key});
        EXPECT_THAT(LuaCalls(), ElementsAre(std::string("keyboardAction ") + action)) << ToString(key);
    }
    // One key a frame: the first of the table.
    support::PressKeys({Key::M, Key::I});
    EXPECT_THAT(LuaCalls(), ElementsAre("keyboardAction bag"));
    for (const Key modifier : {Key::LeftControl, Key::RightAlt, Key::LeftMeta}) {
        Hold(modifier);
        support::PressKeys({Key::I});
        Let(modifier);
        EXPECT_THAT(LuaCalls(), IsEmpty()) << ToString(modifier);
    }
    // Still the one line from the closed HUD: the presses under a modifier were dropped without
    // adding to the log.
    EXPECT_EQ(Ignored(log).size(), 1u);
}

TEST_F(Shortcuts, TypingBlocksKeysThroughTheNextFrameAndLogsOnceInFiveSeconds) {
    OpenHud();
    const Ref<InputField> field = Field("Name", nullptr);
    Focus(field);
    support::PressKeys({Key::I});
    support::PressKeys({Key::I});
    EXPECT_THAT(LuaCalls(), IsEmpty());
    ASSERT_EQ(Ignored(log).size(), 1u);
    // The two spaces are intended. A name in the list brings its own trailing space, whereas the
    // empty list in the test before leaves a single space ahead of textInput.
    EXPECT_THAT(Ignored(log)[0], HasSubstr("focusedInputs=Name  textInput=True selected=Name ime=''"));
    Focus(nullptr);
    // The frame after the field let go is still blocked.
    EXPECT_EQ(GameplayKeyboardShortcuts::blockedThroughFrame(), Time::frameCount());
    EXPECT_FALSE(GameplayKeyboardShortcuts::CanDispatchGameplay());
    // The blocked frame is inclusive: when it is frame N, a key in N is refused and one in N + 1
    // is dispatched.
    RunFrames(1);
    EXPECT_TRUE(GameplayKeyboardShortcuts::CanDispatchGameplay());
    support::PressKeys({Key::I});
    EXPECT_THAT(LuaCalls(), ElementsAre("keyboardAction bag"));
}

TEST_F(Shortcuts, AKeyPressedInAMaskedFieldLogsNeitherTheKeyNorTheComposition) {
    const Ref<InputField> field = Field("Password", nullptr);
    for (const bool masked : {true, false}) {
        field->setMasked(masked);
        Focus(field);
        InjectInput::Composition("hunter2");
        support::PressKeys({Key::K});
        InjectInput::Composition("");
        // 5.5 * 64 is 352 frames, or 5.5 s, which outlasts the five seconds in which a second line
        // is held back. With a shorter wait the unmasked round would log nothing and the count
        // below would be one.
        RunFrames(static_cast<int>(5.5 * 64));
    }
    const std::vector<std::string> lines = Ignored(log);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_THAT(lines[0], HasSubstr("Keyboard shortcut - ignored"));
    EXPECT_THAT(lines[0], HasSubstr("ime='-'"));
    EXPECT_THAT(lines[0], testing::Not(HasSubstr("hunter2")));
    EXPECT_THAT(lines[1], HasSubstr("Keyboard shortcut K ignored"));
    EXPECT_THAT(lines[1], HasSubstr("ime='hunter2'"));
}

TEST_F(Shortcuts, ReturnWhileTypingInTheChatSubmitsAndOtherwiseOpensTheChatAndAsksForFocus) {
    OpenHud();
    // The field counts as the chat's because of the panel above it. The one named Other, placed
    // straight on the canvas, gets no submit for the same key.
    const Ref<InputField> chatField = Field("Input", RectTransform::Create("ChatPanel_Left(Clone)", canvas));
    Focus(chatField);
    support::PressKeys({Key::Return});
    EXPECT_THAT(LuaCalls(), ElementsAre("keyboardSubmit " + std::to_string(chatField->sceneObject()->instanceId())));
    const Ref<InputField> other = Field("Other", nullptr);
    Focus(other);
    support::PressKeys({Key::Return});
    EXPECT_THAT(LuaCalls(), IsEmpty());
    Focus(nullptr);
    // Focus(nullptr) ran the frame that is still blocked; after this one Return is accepted again.
    RunFrames(1);

    SetOpen("ChatPanel_Left", true);
    support::PressKeys({Key::Return});
    EXPECT_THAT(LuaCalls(), ElementsAre("keyboardAction chat"));
    RunFrames(2);
    // The asking starts on the frame after the key and repeats on each frame, so two frames give
    // two requests. The read before this one holds the action alone.
    EXPECT_THAT(LuaCalls(), ElementsAre("keyboardFocus 0", "keyboardFocus 0"));
    // Typing starts: the chat has the focus.
    Focus(chatField);
    RunFrames(3);
    EXPECT_THAT(LuaCalls(), IsEmpty());
    // Losing the focus again must not revive the request, which ended for good once typing began.
    Focus(nullptr);
    RunFrames(3);
    EXPECT_THAT(LuaCalls(), IsEmpty());

    // Without typing, the asking ends after two seconds.
    support::PressKeys({Key::Return});
    RunFrames(3 * 64);
    // Two seconds are 128 frames. The list holds one keyboardAction and 127 keyboardFocus calls,
    // 128 entries in all, although three seconds were run.
    EXPECT_EQ(LuaCalls().size(), 1u + 2 * 64 - 1);
}

TEST_F(Shortcuts, DigitsHoldTheirSkillButtonUntilLetGoOrTypingBegins) {
    OpenHud();
    // Created in the order 0, 2, 1 so that order in the tree cannot pass for order by group
    // number. The digits count first, second, third: key 1 gets group 1 and key 3 the second
    // button of group 2. Were group 0 counted, key 1 would press hidden.
    AddSkillButton("Item_SkillIcon_0", "hidden");
    AddSkillButton("Item_SkillIcon_2", "second");
    AddSkillButton("Item_SkillIcon_1", "first");
    AddSkillButton("Item_SkillIcon_2", "third");
    Journal();
    Hold(Key::Digit3);
    RunFrames(3);
    // Three frames with the key down still make one press, and the release waits for the key.
    EXPECT_THAT(OnlyPresses(), ElementsAre("down third"));
    Let(Key::Digit3);
    RunFrames(2);
    EXPECT_THAT(OnlyPresses(), ElementsAre("up third"));

    // Key 1 holds the button of the first group, and a field taking the focus lets go of it.
    Hold(Key::Digit1);
    RunFrames(1);
    Focus(Field("Name", nullptr));
    EXPECT_THAT(OnlyPresses(), ElementsAre("down first", "up first"));
    Let(Key::Digit1);
    Focus(nullptr);
    // Keys past the list press nothing; the item keys use their slots.
    support::PressKeys({Key::Digit9, Key::Q, Key::R});
    RunFrames(1);
    EXPECT_THAT(OnlyPresses(), IsEmpty());
    // Q and R went down together and both acted, unlike the panel keys, of which one a frame wins.
    // Digit9 lies beyond the three listed buttons and leaves no trace.
    EXPECT_THAT(LuaCalls(), ElementsAre("keyboardUseSlot 0", "keyboardUseSlot 3"));
}

// The event system passes over an inactive object, but the press it matches was made: the button would stay pressed
// when the HUD shows it again.
TEST_F(Shortcuts, AButtonOrJoystickHiddenWhileHeldIsReleasedAllTheSame) {
    OpenHud();
    AddSkillButton("Item_SkillIcon_1", "first");
    // 200 units wide from 100 and 200 high from 50, the stick has its centre at (200, 150), the
    // point at which both press and release are expected.
    const Ref<RectTransform> stick = RectTransform::Create("Stick", canvas);
    stick->PlaceFromEdge(RectEdge::Left, 100, 200);
    stick->PlaceFromEdge(RectEdge::Bottom, 50, 200);
    stick->sceneObject()->AddComponent(GameType("game.ui.FlexJoystick"));
    Journal();
    Hold(Key::Digit1);
    Hold(Key::Up);
    RunFrames(1);
    EXPECT_THAT(OnlyPresses(), ElementsAre("down first", "joystick down 200 150 #77"));
    skillRoot->Find("Item_SkillIcon_1")->sceneObject()->SetActive(false);
    stick->sceneObject()->SetActive(false);
    RunFrames(2);
    // The keys are still down here, so the releases come from the objects being hidden and not
    // from the keys.
    EXPECT_THAT(OnlyPresses(), ElementsAre("up first", "joystick up 200 150"));
    Let(Key::Digit1);
    Let(Key::Up);

    // And when the shortcuts themselves are switched off while a key is held.
    skillRoot->Find("Item_SkillIcon_1")->sceneObject()->SetActive(true);
    Hold(Key::Digit1);
    RunFrames(1);
    const Ref<GameplayKeyboardShortcuts> shortcuts =
        SceneObject::Find("GameplayKeyboardShortcuts")->GetComponent<GameplayKeyboardShortcuts>();
    shortcuts->setEnabled(false);
    RunFrames(1);
    EXPECT_THAT(OnlyPresses(), ElementsAre("down first", "up first"));
    // The key is let go while the shortcuts are off. Switching them on again must neither repeat
    // the release already sent nor press anew.
    Let(Key::Digit1);
    shortcuts->setEnabled(true);
    RunFrames(1);
    EXPECT_THAT(OnlyPresses(), IsEmpty());
}

TEST_F(Shortcuts, AMissingLuaFunctionIsReportedOnceInFiveSeconds) {
    OpenHud();
    SetOpen("ChatPanel_Left", true);
    // A table already in package.loaded is what require returns, so the chat module now exists but
    // has no keyboardFocus to call.
    keln::LuaManager::luaState()->Run("package.loaded.ChatMediator_Common = {}");
    const auto missing = [&] {
        std::vector<std::string> lines = log.messages(LogType::Warning);
        std::erase_if(lines, [](const std::string& line) { return !line.ends_with(" missing"); });
        return lines;
    };
    // The chat is asked for the focus every frame for two seconds.
    support::PressKeys({Key::Return});
    // Covers the whole two seconds of asking, well over a hundred attempts, of which one may warn.
    RunFrames(3 * 64);
    EXPECT_THAT(missing(), ElementsAre("Keyboard shortcut: ChatMediator_Common.keyboardFocus missing"));
    // Together with the three seconds above this makes six since the first warning, so the next
    // failed call may report again. The log keeps both, hence the two lines expected at the end.
    RunFrames(3 * 64);
    support::PressKeys({Key::Return});
    RunFrames(2);
    EXPECT_EQ(missing().size(), 2u);
}

TEST_F(Shortcuts, ArrowsDragTheJoystickFromItsCentreAndLettingGoReleasesIt) {
    OpenHud();
    const Ref<RectTransform> stick = RectTransform::Create("Stick", canvas);
    stick->PlaceFromEdge(RectEdge::Left, 100, 200);
    stick->PlaceFromEdge(RectEdge::Bottom, 50, 200);
    stick->sceneObject()->AddComponent(GameType("game.ui.FlexJoystick"));
    Hold(Key::Up);
    Hold(Key::Right);
    RunFrames(2);
    // The drag is 0.15 of the screen's height, 108 pixels, in whatever direction. Up and Right
    // together share that length, 108 / 1.414 or about 76.368 on each axis, and Right alone gets
    // the full 108.
    const float reach = 720 * 0.15f / std::sqrt(2.0f);
    // The press comes in the first frame and the drag in the next, so two frames are needed to see
    // both.
    EXPECT_THAT(OnlyPresses(),
                ElementsAre("joystick down 200 150 #77", fmt::format("joystick drag {:.3f} {:.3f}", reach, reach)));
    Let(Key::Up);
    RunFrames(1);
    EXPECT_THAT(OnlyPresses(), ElementsAre("joystick drag 108.000 0.000"));
    Let(Key::Right);
    RunFrames(2);
    // The release is reported at the centre where the press was made, not at the point dragged to.
    EXPECT_THAT(OnlyPresses(), ElementsAre("joystick up 200 150"));
}

TEST_F(Shortcuts, HoldingTheLeftButtonOnTheGroundWalksThereButNotFromAButtonOrTooFar) {
    OpenHud();
    const Ref<SceneObject> eye = SceneObject::Create("Eye");
    const Ref<Camera> camera = eye->AddComponent<Camera>();
    camera->isMain = true;
    eye->transform()->setLocalPosition({0, 10, -10});
    // Level: the lowest row of pixels sees the ground 17.3 units ahead, the middle row never.
    const Value feet[] = {ToValue(Vector3(0, 0, 0))};
    GameType("game.Journal").Call("Follow", {}, feet);
    // Covers the whole screen and so receives the presses meant for the ground. The button comes
    // later among the canvas's children and lies over it, which lets the press at (1150, 70) hit
    // the button instead.
    const Ref<RectTransform> touch = RectTransform::Create("Touch", canvas);
    touch->PlaceFromEdge(RectEdge::Left, 0, 1280);
    touch->PlaceFromEdge(RectEdge::Bottom, 0, 720);
    touch->sceneObject()->AddComponent(GameType("game.ui.TouchableRect"));
    support::PlaceControl<Button>("Button", canvas, {1100, 20, 100, 100});
    Journal();

    // One walk every quarter of a second while the button is held.
    support::PressAt({640, 0});
    RunFrames(20);
    support::ReleaseAt({640, 0});
    const std::vector<std::string> walked = OnlyPresses();
    // 20 frames are 0.3125 s, enough for a walk at once and one at 0.25 s but not for a third at
    // 0.5 s. Each walk is a ClearTask followed by a GotoPosition.
    ASSERT_EQ(walked.size(), 2u * 2);
    EXPECT_EQ(walked[0], "ClearTask");
    // The lowest row looks 30 degrees down from a height of 10, meeting the ground 17.32 ahead.
    // The eye stands at z = -10, so the target is z = 7.32; x is 0 because 640 is the middle of
    // the screen.
    EXPECT_EQ(walked[1], fmt::format("GotoPosition 0.00 0.00 {:.2f}", 10 / std::tan(30 * 3.14159265 / 180) - 10));

    support::PressAt({1150, 70});
    RunFrames(5);
    support::ReleaseAt({1150, 70});
    // Just below the horizon the ground lies farther than 300 units.
    support::PressAt({640, 355});
    // Row 355 is 5 of 360 pixels below the middle, a slope of about 0.008, so the ground is met
    // some 1250 units away.
    RunFrames(5);
    support::ReleaseAt({640, 355});
    EXPECT_THAT(OnlyPresses(), IsEmpty());
}

TEST_F(Shortcuts, EscapeGoesBackOnTheTopPanelOrClosesIt) {
    OpenHud();
    const auto addPanel = [&](std::string name, int32_t layerIndex) {
        const Ref<RectTransform> panel = RectTransform::Create(name + "(Clone)", canvas);
        const Value arguments[] = {Value(name), Value(Ref<Transform>(panel))};
        const Value mediator = GameType("game.mediator.PanelManager").Call("AddMediator", {}, arguments);
        const Value layer = GameType("game.mediator.Mediator").FindMember("layer")->Get(mediator);
        GameType("game.mediator.Layer").FindMember("index")->Set(layer, Value(layerIndex));
        return mediator;
    };
    // The higher layer wins, and within a layer the later panel: MapPanel beats BagPanel on layer
    // 2, and LowPanel loses on layer 1 although it was added last.
    addPanel("BagPanel", 2);
    const Value back = addPanel("MapPanel", 2);
    addPanel("LowPanel", 1);
    Journal();
    support::PressKeys({Key::Escape});
    EXPECT_THAT(OnlyPresses(), ElementsAre("TryReturn MapPanel", "Close MapPanel"));
    // A panel that goes back by itself must not be closed as well. The recorded Close left
    // MapPanel on top, so the second Escape meets the same panel.
    GameType("game.mediator.Mediator").FindMember("goesBack")->Set(back, Value(true));
    support::PressKeys({Key::Escape});
    EXPECT_THAT(OnlyPresses(), ElementsAre("TryReturn MapPanel"));
}

TEST_F(Shortcuts, APressOutsideTheTipsClosesThemAllAndOneInsideKeepsThem) {
    // One tip's name carries the clone suffix and the other's does not; both are reported without
    // it. Other lies in the same layer but is no tip, so it is left alone.
    support::PlainImage("TipPanel_Item(Clone)", free, {0, 0, 200, 200});
    support::PlainImage("TipPanel_Skill", free, {300, 0, 200, 200});
    support::PlainImage("Other", free, {600, 0, 200, 200})->sceneObject()->SetActive(true);
    Journal();
    support::ClickAt({100, 100});
    EXPECT_THAT(OnlyPresses(), IsEmpty());
    support::ClickAt({1000, 500});
    EXPECT_THAT(OnlyPresses(), ElementsAre("Close TipPanel_Item", "Close TipPanel_Skill"));
}

TEST_F(Shortcuts, EveryInjectedPressGetsExactlyOneRelease) {
    OpenHud();
    // Five buttons in each of two groups, with names that differ throughout, so that the balance
    // below can tell them apart.
    for (const char* group : {"Item_SkillIcon_1", "Item_SkillIcon_2"}) {
        for (int button = 0; button < 5; ++button) AddSkillButton(group, fmt::format("{}.{}", group, button));
    }
    const Ref<RectTransform> stick = RectTransform::Create("Stick", canvas);
    stick->sceneObject()->AddComponent(GameType("game.ui.FlexJoystick"));
    const Ref<InputField> field = Field("Name", nullptr);
    Journal();
    const Key keys[] = {Key::Digit1, Key::Digit2, Key::Digit5, Key::Digit0, Key::Up, Key::Left, Key::Down};
    uint32_t seed = 7;
    for (int frame = 0; frame < 600; ++frame) {
        // Unsigned arithmetic wraps, so the fixed seed gives the same run each time. The first
        // step yields 3429651764: its upper half, 52332, is divisible by 7 and picks Digit1, bit 8
        // is set and holds it, and neither the focus nor the HUD changes.
        seed = seed * 1103515245u + 12345u;
        const Key key = keys[(seed >> 16) % std::size(keys)];
        if ((seed >> 8) % 2) {
            Hold(key);
        } else {
            Let(key);
        }
        if ((seed >> 4) % 37 == 0) Focus((seed >> 12) % 2 ? field : Ref<InputField>());
        if ((seed >> 4) % 53 == 0) SetOpen("BottomRightlPanel_Scene", (seed >> 20) % 2);
        RunFrames(1);
    }
    // Lets everything settle before counting: with the keys up, the focus gone and the HUD open,
    // the last frames can deliver any release still due.
    for (const Key key : keys) Let(key);
    Focus(nullptr);
    OpenHud();
    RunFrames(3);
    std::map<std::string, int> balance;
    int presses = 0;
    for (const std::string& line : OnlyPresses()) {
        if (line.starts_with("down ")) ++balance[line.substr(5)], ++presses;
        if (line.starts_with("up ")) --balance[line.substr(3)];
        if (line.starts_with("joystick down")) ++balance["joystick"], ++presses;
        if (line.starts_with("joystick up")) --balance["joystick"];
        // Checked after each line and not just at the end: below zero is a release without a
        // press, above one a second press without a release between.
        for (const auto& [name, held] : balance) ASSERT_GE(held, 0) << name;
        for (const auto& [name, held] : balance) ASSERT_LE(held, 1) << name;
    }
    // An empty journal would balance too, so a fair number of presses must have happened for the
    // result to mean something.
    EXPECT_GT(presses, 20);
    for (const auto& [name, held] : balance) EXPECT_EQ(held, 0) << name;
}

}  // namespace

namespace {

TEST_F(Shortcuts, ScriptsReachTheShortcutsAndTheCharacterComponents) {
    // A false assert raises a Lua error inside Run. No panel or tip was added in this test, which
    // is why the two closing functions answer false, and SkillRoot spells out the path that SetUp
    // built.
    keln::LuaManager::luaState()->Run(R"(
        local shortcuts = host.GameplayKeyboardShortcuts
        assert(shortcuts.instance ~= nil and shortcuts.IsTextInputActive() == false)
        assert(shortcuts.actions[12] == 'chat' and shortcuts.keys[12] == 'Return')
        assert(shortcuts.SkillRoot == 'UIRoot/Group_UI/Bottom/BottomRightlPanel_Scene/content/sub_0')
        assert(shortcuts.TryCloseTopPanel() == false and shortcuts.CloseTipsOutside(host.platform.Vector2(1, 1)) == false)
        assert(host.managed.grimvale.GVFxLibrary.Json('spark') == nil)
        assert(host.GVCapeCloth.Iterations == 10 and host.GVNativeAnimationPlayer ~= nil)
    )");
}

}  // namespace
