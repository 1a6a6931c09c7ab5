/*
 * Drives an input field through injected pointer, key, text and composition events and checks its
 * text, caret, label and events. The fixture places one field on an interactive canvas and records
 * each value it reports in changes; Focus clears that record, so a test sees what happened after
 * its own starting text. What the field draws over its text is read from the rectangles of its
 * TextMarks. Offsets count bytes of the text, which matters for the Vietnamese samples.
 */
#include "platform/controls/input_field.h"

#include <gtest/gtest.h>

#include "platform/scene/instantiate.h"
#include "platform/text/text.h"
#include "tests/platform/input/released_input.h"
#include "tests/support/allocation_counter.h"
#include "tests/support/interactive_canvas.h"
#include "tests/support/log_capture.h"

namespace platform {
namespace {

using namespace support;
using Texts = std::vector<std::string>;

/// Calls back in each frame's update.
struct Updater : Behaviour {
    Action action;
    void OnUpdate() override { action(); }
};

class InputFieldTest : public testing::Test {
protected:
    // Input is released before the canvas exists, so no key or touch held by an earlier test
    // reaches the field. The closing frame gives the label a layout before a test asks for points
    // in it.
    void SetUp() override {
        StartDrivenPlatform();
        input_test::ReleaseInput();
        root = InteractiveCanvas();
        field = MakeField({100, 100, 200, 60});
        field->onValueChanged.AddListener([this](const std::string& text) { changes.push_back(text); });
        RunFrames(1);
    }

    // A test also fails if anything was logged while it ran.
    void TearDown() override { EXPECT_EQ(log.lines().size(), 0u); }

    Ref<InputField> MakeField(Rect area) {
        const Ref<InputField> made = PlaceControl<InputField>("Field", root, area);
        const auto label = [&](std::string name) {
            const Ref<RectTransform> rect = RectTransform::Create(std::move(name), made->transform());
            rect->StretchToParent();
            const Ref<Text> text = rect->sceneObject()->AddComponent<Text>();
            text->setFont(Font::BuiltIn());
            text->setFontSize(20);
            return text;
        };
        made->setLabel(label("Text"));
        made->setPlaceholder(label("Placeholder"));
        return made;
    }

    // Leaves the caret behind the typed text and forgets the changes that typing caused.
    void Focus(std::string_view text) {
        field->Activate();
        TypeText(text);
        changes.clear();
    }

    /// The screen point of the place before a byte of the label's text, while nothing is scrolled.
    Vector2 PointOf(size_t offset) const {
        const TextLayout& layout = field->label()->layout();
        const TextCaret& caret = layout.CaretAt(offset);
        const Vector3 local(caret.x, layout.lines()[caret.line].bounds.center().y, 0);
        return field->label()->transform()->TransformPoint(local).xy();
    }

    // Holds the selection, the caret and the underline of a composition. It is empty without focus
    // and while the caret is in the dark half of its blink.
    const std::vector<Rect>& marks() const { return field->GetComponentInChildren<TextMarks>()->rects(); }

    LogCapture log;
    Ref<RectTransform> root;
    Ref<InputField> field;
    Texts changes;
};

TEST_F(InputFieldTest, TakesTextOnlyBetweenAClickOnItAndAClickElsewhere) {
    Texts ends;
    field->onEndEdit.AddListener([&](const std::string& text) { ends.push_back(text); });
    TypeText("lost");
    EXPECT_TRUE(field->placeholder()->enabled());
    ClickAt({150, 130});
    ASSERT_TRUE(TextEntry::request());
    EXPECT_TRUE(Rect(100, 100, 200, 60).Contains(TextEntry::request()->caret.center()));

    // Text and keys are queued without a frame between them, and the field must play them in that
    // order and report each step.
    InjectInput::Text("Tiếng <b>x");
    InjectInput::KeyDown(Key::Backspace);
    InjectInput::KeyDown(Key::Backspace);
    TypeText(">");
    EXPECT_EQ(changes, (Texts{"Tiếng <b>x", "Tiếng <b>", "Tiếng <b", "Tiếng <b>"}));
    // With rich text off, the typed <b> shows as characters instead of turning into a tag.
    EXPECT_FALSE(field->placeholder()->enabled() || field->label()->richText());

    ClickAt({500, 500});
    TypeText("lost");
    EXPECT_EQ(ends, Texts{"Tiếng <b>"});
    EXPECT_EQ(field->label()->text(), "Tiếng <b>");
    EXPECT_FALSE(TextEntry::request());
    EXPECT_TRUE(marks().empty());
}

// The assigned text breaks both rules and is kept whole, and assigning it again raises no second
// event. The paste replaces it: x-y-z-w loses its dashes and is cut to the three characters xyz.
// The ! then finds the field full, so nothing changes and no event follows.
TEST_F(InputFieldTest, AssignmentRaisesTheEventAndIsNotHeldToThePlayersRules) {
    field->characterLimit = 3;
    field->acceptsCharacter = [](char32_t c) { return c != '-'; };
    field->setText("a-long one");
    field->setText("a-long one");
    field->Activate();
    Clipboard::setText("x-y-z-w");
    PressKeys({Key::LeftControl, Key::V});
    TypeText("!");
    EXPECT_EQ(changes, (Texts{"a-long one", "xyz"}));
}

TEST_F(InputFieldTest, KeysMoveSelectAndErase) {
    using enum Key;
    // The bar typed last shows where the caret ended up. Control and Left stop before the comma as
    // well as before a word, and a plain Left on a selection goes to its left end without a
    // further step. Control with the right Alt is not taken as a shortcut, since some keyboards
    // type characters that way.
    const struct {
        std::vector<std::vector<Key>> chords;
        const char* afterTypingABar;
    } cases[] = {
        {{{Left}, {Left}}, "chọn máy, c|hủ"},
        {{{Home}, {Left}, {Backspace}, {Delete}}, "|họn máy, chủ"},
        {{{Right}, {Delete}}, "chọn máy, chủ|"},
        {{{LeftControl, Left}, {LeftControl, Left}}, "chọn máy|, chủ"},
        {{{Home}, {LeftShift, LeftControl, Right}}, "| máy, chủ"},
        {{{LeftShift, Left}, {LeftShift, Left}, {Left}}, "chọn máy, c|hủ"},
        {{{LeftControl, Backspace}}, "chọn máy, |"},
        {{{LeftControl, A}, {LeftControl, X}, {LeftControl, V}, {LeftMeta, V}}, "chọn máy, chủchọn máy, chủ|"},
        {{{LeftControl, RightAlt, A}, {Tab}, {Return}}, "chọn máy, chủ|"},
    };
    field->Activate();
    for (const auto& [chords, expected] : cases) {
        // Assigning puts the caret at the end, so a case doesn't depend on where the one before it
        // stopped.
        field->setText("chọn máy, chủ");
        for (const std::vector<Key>& chord : chords) {
            // A chord's keys go down together before any is released, so modifiers are held when
            // the last key arrives.
            for (Key key : chord) InjectInput::KeyDown(key);
            for (Key key : chord) InjectInput::KeyUp(key);
        }
        TypeText("|");
        EXPECT_EQ(field->text(), expected);
    }
}

TEST_F(InputFieldTest, ThePointerPlacesTheCaretAndSelects) {
    field->setText("one two six");
    PressAt(PointOf(1));
    ReleaseAt(PointOf(5));
    EXPECT_EQ(std::pair(field->selectionAnchor(), field->caret()), std::pair(1, 5));
    // The selection is the one mark here; no caret is drawn beside it.
    ASSERT_EQ(marks().size(), 1u);
    EXPECT_NEAR(marks()[0].width, PointOf(5).x - PointOf(1).x, 0.01);

    ClickAt(PointOf(9));
    // The second click on the same place selects the word around byte 9, six, and typing replaces
    // it.
    ClickAt(PointOf(9));
    TypeText("ten");
    EXPECT_EQ(field->text(), "one two ten");
}

TEST_F(InputFieldTest, AMaskedTextReachesNeitherTheLabelNorTheClipboard) {
    field->setMasked(true);
    Clipboard::setText("before");
    Focus("mật khẩu😀");
    InjectInput::Composition("ab");
    RunFrames(1);
    // One star for each character, not for each byte: nine typed, with the emoji as one, and two
    // still being composed.
    EXPECT_EQ(field->label()->text(), "***********");
    EXPECT_TRUE(TextEntry::request()->secret);

    InjectInput::Composition("");
    // Stopping at words would give away where the spaces are, so a masked text is crossed in one
    // go.
    PressKeys({Key::LeftControl, Key::Left});
    EXPECT_EQ(field->caret(), 0);
    // Neither copy nor cut acts on a masked text; the check after unmasking shows that the cut
    // removed nothing.
    PressKeys({Key::LeftControl, Key::A, Key::C, Key::X});
    EXPECT_EQ(Clipboard::text(), "before");
    field->setMasked(false);
    EXPECT_EQ(field->label()->text(), "mật khẩu😀");
}

TEST_F(InputFieldTest, ACompositionIsShownButTypedOnlyWhenItEndsOrTheFocusGoes) {
    Focus("[]");
    PressKeys({Key::Left});
    InjectInput::Composition("Tiê");
    // During a composition this key belongs to the input method, so the field must not erase the
    // bracket before the caret.
    PressKeys({Key::Backspace});
    EXPECT_EQ(field->label()->text(), "[Tiê]");
    EXPECT_EQ(marks().size(), 2u) << "the underline and the caret";
    TypeText("Tiếng ");
    InjectInput::Composition("Việt");
    // Losing the focus types the unfinished composition, which then counts as a change like any
    // other.
    ClickAt({500, 500});
    EXPECT_EQ(changes, (Texts{"[Tiếng ]", "[Tiếng Việt]"}));
    EXPECT_EQ(Input::composition(), "");
}

TEST_F(InputFieldTest, ReturnSubmitsOneLineAndTheFocusOutlastsThatFramesUpdate) {
    Texts submitted;
    field->onSubmit.AddListener([&](const std::string& text) { submitted.push_back(text); });
    bool focusedInUpdate = false;
    // Records the focus as a game's own update sees it. In the frame of the last Return it must
    // still be true, so that a game can tell the key was meant for the field.
    root->sceneObject()->AddComponent<Updater>()->action = [&] { focusedInUpdate = field->isFocused(); };
    Focus("hello");
    PressKeys({Key::Return});
    EXPECT_TRUE(field->isFocused());

    // With a screen keyboard up, Return also ends the focus; without one, the field kept it above.
    InjectInput::ScreenKeyboard(true, {0, 0, 1280, 300});
    PressKeys({Key::Return});
    EXPECT_EQ(submitted, (Texts{"hello", "hello"}));
    EXPECT_TRUE(focusedInUpdate);
    EXPECT_FALSE(field->isFocused() || EventSystem::current()->selected());
}

TEST_F(InputFieldTest, UpAndDownKeepTheirColumnAcrossAShortLine) {
    field->setMultiLine(true);
    Focus("12345");
    for (const char* line : {"1", "12345"}) {
        PressKeys({Key::Return});
        TypeText(line);
    }
    // Left goes to column 4 of the last line. The first Up can reach only column 1 of the short
    // line, yet the second comes back to column 4. Down and Home then lead to the start of the
    // short line.
    for (Key key : {Key::Left, Key::Up, Key::Up}) PressKeys({key});
    TypeText("|");
    for (Key key : {Key::Down, Key::Home}) PressKeys({key});
    TypeText("|");
    EXPECT_EQ(field->text(), "1234|5\n|1\n12345");
}

TEST_F(InputFieldTest, LongTextScrollsToTheCaretAndStaysInsideTheLabel) {
    for (bool multiLine : {false, true}) {
        field->setMultiLine(multiLine);
        field->setText("");
        Focus(std::string(120, 'm'));
        const Rect area = field->label()->rectTransform()->rect();
        ASSERT_EQ(marks().size(), 1u);
        // A single line scrolls sideways until the caret meets the right edge, several lines
        // scroll up until it meets the bottom edge. The vertices below must not stick out on the
        // opposite side.
        EXPECT_NEAR(multiLine ? marks()[0].y - area.y : marks()[0].xMax() - area.xMax(), 0, 0.5);
        const VertexStream& mesh = field->label()->canvasRenderer()->mesh();
        EXPECT_GT(mesh.vertexCount(), 0);
        for (const auto& vertex : mesh.vertices()) {
            EXPECT_TRUE(multiLine ? vertex.position.y <= area.yMax() : vertex.position.x >= area.x);
        }

        RunFrames(40);
        ClickAt({299, 101});
        EXPECT_EQ(field->caret(), 120) << "a click counts from where the text has scrolled to";
    }
}

TEST_F(InputFieldTest, AFingerFocusesItOnlyByATap) {
    InjectInput::TouchDown(0, {150, 130});
    RunFrames(1);
    // The finger leaves the field before it lifts, so this is no tap.
    InjectInput::TouchUp(0, {150, 400});
    RunFrames(1);
    EXPECT_FALSE(field->isFocused());
    TapAt({150, 130});
    EXPECT_TRUE(field->isFocused());
}

TEST_F(InputFieldTest, TheFocusPassesOnAndEndsWithTheField) {
    const Ref<InputField> other = MakeField({400, 100, 200, 60});
    other->keyboard = KeyboardKind::AsciiCapable;
    Focus("a");
    other->Activate();
    EXPECT_FALSE(field->isFocused());
    EXPECT_EQ(TextEntry::request()->keyboard, KeyboardKind::AsciiCapable);

    // Destroys the field from within its own event while the c is still waiting, which must then
    // reach nobody.
    other->onValueChanged.AddListener([&](const std::string&) { DestroyImmediate(other->sceneObject()); });
    InjectInput::Text("b");
    TypeText("c");
    EXPECT_FALSE(TextEntry::request());
}

TEST_F(InputFieldTest, ABlinkingCaretRebuildsNoTextAndAllocatesNothing) {
    Focus("steady");
    // Lets the work that follows the typing settle before allocations and mesh revisions are
    // compared.
    RunFrames(80);
    const uint32_t revision = field->label()->canvasRenderer()->meshRevision();
    const AllocationCounter allocations;
    int litFrames = 0;
    for (int frame = 0; frame < 68; ++frame) {
        RunFrames(1);
        litFrames += !marks().empty();
    }
    EXPECT_EQ(allocations.count(), 0u);
    // The caret is lit for half of the frames; the tolerance of one allows for where in a blink
    // the count starts.
    EXPECT_NEAR(litFrames, 34, 1);
    EXPECT_EQ(field->label()->canvasRenderer()->meshRevision(), revision);
}

TEST_F(InputFieldTest, ACopyOfAFieldInUseWorksOnItsOwn) {
    field->setMasked(true);
    Focus(std::string(50, 'x'));
    const Ref<InputField> copy = Instantiate(field, root);
    copy->Activate();
    TypeText("ab");
    EXPECT_EQ(copy->label()->text(), "**");
    EXPECT_EQ(field->text(), std::string(50, 'x'));
    // The copy brings the object that draws the marks with it and must not add another.
    EXPECT_EQ(copy->transform()->childCount(), field->transform()->childCount());
}

}  // namespace
}  // namespace platform
