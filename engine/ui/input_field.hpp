// InputField: a one-line text entry. A tap on it gives it the focus; while
// focused it takes the text typed each frame (Input::TypedText), "backspace"
// removes the last character and "return" ends the edit (in a multiLine field
// it starts a new line instead, and only a press elsewhere ends it). A press anywhere
// else, or DeactivateInputField, ends the edit too. A field whose object or
// component is switched off loses the focus without onEndEdit (it may be going
// away with its scene). Typing always happens at the end of the text;
// characterLimit counts characters (code points), 0 for no limit.
//
// The text label (textComponent) shows the text as typed, with rich-text tags
// off so typed "<" stays visible; the placeholder graphic is shown only while
// the text is empty. While the field has the focus its focus frame (any graphic,
// say a brighter rounded image just behind the field) shows, and its caret blinks
// at the end of the text (on and off for kCaretBlinkSeconds of unscaled time). The
// caret is a child of the text label anchored at the label's middle. Text longer
// than the label's rectangle scrolls: the label moves left (one line) or up (a
// multi-line field) just far enough that the end of the text and the caret stay
// inside it; a RectMask on the field clips what has scrolled out.
#pragma once

#include <string>

#include <glm/glm.hpp>

#include "engine/core/ref.hpp"
#include "engine/ui/pointer_handler.hpp"
#include "engine/ui/ui_event.hpp"

namespace engine {

class Graphic;
class TextLabel;

class InputField : public PointerHandler {
public:
    std::string text;               // UTF-8
    int characterLimit = 0;         // most characters kept; 0: no limit
    bool multiLine = false;         // "return" types a line break instead of ending the edit
    Ref<TextLabel> textComponent;   // shows the text
    Ref<Graphic> placeholder;       // shown while the text is empty
    Ref<Graphic> caret;             // blinks at the end of the text while focused (a child of the label)
    Ref<Graphic> focusFrame;        // shown while focused
    UiEvent<const std::string&> onValueChanged;  // after each change of the text by typing or SetText
    UiEvent<const std::string&> onEndEdit;       // when a focused edit ends

    // Sets the text (cut to the limit) and tells onValueChanged when it changed.
    void SetText(std::string value);
    void SetTextWithoutNotify(std::string value);
    static constexpr float kCaretBlinkSeconds = 0.5f;  // unscaled seconds on, then as many off

    bool IsFocused() const { return _focused; }
    // How far the text has scrolled, canvas units: left (x) and up (y).
    glm::vec2 Scroll() const { return _scroll; }
    // Takes the focus (ending any other field's edit).
    void ActivateInputField();
    // Ends the edit when focused: drops the focus and tells onEndEdit.
    void DeactivateInputField();

    // Applies one frame of keyboard input while focused (the event system calls it).
    void ProcessTyping(const std::string& typed, bool backspace, bool enter);

    void OnUiPointerDown(const PointerEvent& event) override;
    void OnEnable() override;
    void OnDisable() override;
    // The caret's blink and place, and the scroll, after the frame's typing.
    void LateUpdate() override;

    template <class B> static void Reflect(B& t) {
        t.Field("interactable", &InputField::interactable);
        t.Field("text", &InputField::text);
        t.Field("characterLimit", &InputField::characterLimit);
        t.Field("multiLine", &InputField::multiLine);
        t.Field("textComponent", &InputField::textComponent);
        t.Field("placeholder", &InputField::placeholder);
        t.Field("caret", &InputField::caret);
        t.Field("focusFrame", &InputField::focusFrame);
    }

private:
    friend class EventSystem;
    std::string Limited(std::string value) const;
    void Refresh();
    // Shows the focus frame and the caret for the focus as it is now (the caret lit anew).
    void ShowFocus();
    // Moves the label so the end of the text shows, and the caret to that end.
    void FollowEnd();

    bool _focused = false;
    float _focusedAt = 0.0f;          // unscaled time the focus or the last keystroke came
    glm::vec2 _scroll{0.0f};
    glm::vec2 _textRest{0.0f};        // the label's anchored position unscrolled
    bool _textRestKnown = false;
};

}  // namespace engine
