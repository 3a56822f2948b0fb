// InputField: focus by tapping, typing, backspace, the character limit and
// the end of an edit.
#include "engine/ui/input_field.hpp"

#include <gtest/gtest.h>

#include "engine/ui/image.hpp"
#include "engine/ui/text_label.hpp"
#include "tests/engine/ui/ui_fixture.hpp"

using namespace engine;

namespace {

// Drives a text field the way a player would: taps, text and keys go in as input and take effect
// when a frame runs. The constructor builds a field with a label and a placeholder stretched over
// it, plus a second image further down to press instead. Listeners append the text of changes and
// of ended edits to two lists, so the tests can check how often the callbacks ran as well as what
// they carried.
class InputFieldTest : public ui_testing::UiTest {
protected:
    InputFieldTest() {
        Canvas* canvas = MakeCanvas();
        RectTransform& box = Element("Message", RectOf(canvas), {800, 120});  // pixels 70..470 x 450..510
        box.Object()->AddComponent<Image>();
        label = Element("Text", box, {0, 0}, {0, 0}, {0, 0}, {1, 1}).Object()->AddComponent<TextLabel>();
        hint = Element("Hint", box, {0, 0}, {0, 0}, {0, 0}, {1, 1}).Object()->AddComponent<TextLabel>();
        hint->text = "Your message";
        field = box.Object()->AddComponent<InputField>();
        field->textComponent = label;
        field->placeholder = hint;
        field->onValueChanged.AddListener([this](const std::string& t) { changes.push_back(t); });
        field->onEndEdit.AddListener([this](const std::string& t) { ends.push_back(t); });
        // Sits 600 units, 300 pixels, below the field, so a tap at (270, 180) lands on another
        // element and not on empty space.
        Element("Elsewhere", RectOf(canvas), {200, 200}, {0, -600}).Object()->AddComponent<Image>();
    }
    void Type(const std::string& text) {
        input.QueueText(text);
        Frame();
    }
    // Press and release go into separate frames, so the field sees the key go down before it comes
    // up.
    void Key(const std::string& key) {
        input.QueueKey(key, true);
        Frame();
        input.QueueKey(key, false);
        Frame();
    }

    static constexpr glm::vec2 kOnField{270, 480};
    InputField* field = nullptr;
    TextLabel* label = nullptr;
    TextLabel* hint = nullptr;
    std::vector<std::string> changes, ends;
};

TEST_F(InputFieldTest, TypingNeedsTheFocusATapGives) {
    Type("ignored");
    EXPECT_EQ(field->text, "");
    Tap(kOnField);
    EXPECT_TRUE(field->IsFocused());
    EXPECT_EQ(events.FocusedField(), field);
    Type("Hi ");
    Type("there");
    EXPECT_EQ(field->text, "Hi there");
    EXPECT_EQ(label->text, "Hi there") << "the label shows the text";
    EXPECT_FALSE(hint->Enabled()) << "the placeholder hides once there is text";
    EXPECT_EQ(changes, (std::vector<std::string>{"Hi ", "Hi there"}));
}

TEST_F(InputFieldTest, BackspaceRemovesTheLastCharacterEvenAMultiByteOne) {
    Tap(kOnField);
    Type("caf\xC3\xA9");  // café
    Key("backspace");
    // One backspace took both bytes of the é; removing a single byte would leave broken UTF-8.
    EXPECT_EQ(field->text, "caf");
    Key("backspace");
    Key("backspace");
    Key("backspace");
    // One press more than the three letters left: backspace on an empty text must do nothing.
    Key("backspace");
    EXPECT_EQ(field->text, "");
    EXPECT_TRUE(hint->Enabled());
    EXPECT_EQ(changes.back(), "");
}

TEST_F(InputFieldTest, TheCharacterLimitCountsCharactersNotBytes) {
    field->characterLimit = 4;
    Tap(kOnField);
    // Five characters in seven bytes: the limit of 4 drops the "!" but keeps all six bytes of
    // "étés".
    Type("\xC3\xA9t\xC3\xA9s!");  // étés!
    EXPECT_EQ(field->text, "\xC3\xA9t\xC3\xA9s");
    Type("more");
    EXPECT_EQ(field->text, "\xC3\xA9t\xC3\xA9s");
    field->SetText("abcdefgh");
    EXPECT_EQ(field->text, "abcd") << "text set by code is cut to the limit too";
}

TEST_F(InputFieldTest, ControlCharactersAreNotTyped) {
    Tap(kOnField);
    // The literal is split because a hex escape takes every hex digit that follows, and "c" is
    // one.
    Type("a\tb\n\x7f" "c");
    EXPECT_EQ(field->text, "abc");
}

TEST_F(InputFieldTest, ReturnEndsTheEditOnce) {
    Tap(kOnField);
    Type("hello");
    Key("return");
    EXPECT_FALSE(field->IsFocused());
    EXPECT_EQ(events.FocusedField(), nullptr);
    EXPECT_EQ(ends, (std::vector<std::string>{"hello"}));
    Type("more");
    EXPECT_EQ(field->text, "hello");
}

TEST_F(InputFieldTest, ReturnInAMultiLineFieldBreaksTheLineAndKeepsTheFocus) {
    field->multiLine = true;
    // Exactly "Dear", the break and "team": 4 + 1 + 4 = 9.
    field->characterLimit = 9;
    Tap(kOnField);
    Type("Dear");
    Key("return");
    Type("team");
    EXPECT_TRUE(field->IsFocused());
    EXPECT_TRUE(ends.empty());
    EXPECT_EQ(field->text, "Dear\nteam");
    EXPECT_EQ(label->text, "Dear\nteam") << "the label shows both lines";
    Key("return");
    EXPECT_EQ(field->text, "Dear\nteam") << "the break counts toward the limit, which is reached";
    Key("backspace");
    Key("backspace");
    Key("backspace");
    Key("backspace");
    // The fifth press, after the four letters of "team", removes the break.
    Key("backspace");
    EXPECT_EQ(field->text, "Dear") << "a break goes with one backspace";
    Tap({270, 480 - 300});
    EXPECT_EQ(ends, (std::vector<std::string>{"Dear"})) << "a press elsewhere ends the edit";
}

TEST_F(InputFieldTest, APressElsewhereEndsTheEditAndGoingAwayDropsTheFocus) {
    Tap(kOnField);
    Type("one");
    Tap({270, 480 - 300});  // the other image
    EXPECT_FALSE(field->IsFocused());
    Tap(kOnField);
    Tap({10, 10});  // empty space, the world's
    EXPECT_FALSE(field->IsFocused());
    Tap(kOnField);
    field->Object()->SetActive(false);
    EXPECT_FALSE(field->IsFocused());
    EXPECT_EQ(events.FocusedField(), nullptr);
    // The second edit typed nothing new, yet its end was reported; switching the object off added
    // no third entry.
    EXPECT_EQ(ends, (std::vector<std::string>{"one", "one"})) << "switched off: no end-of-edit call";
}

TEST_F(InputFieldTest, TypedTagsStayVisible) {
    Tap(kOnField);
    Type("<b>");
    EXPECT_FALSE(label->richText);
    EXPECT_EQ(label->text, "<b>");
}

}  // namespace
