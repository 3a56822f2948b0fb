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
// the text is empty.
#pragma once

#include <string>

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
    UiEvent<const std::string&> onValueChanged;  // after each change of the text by typing or SetText
    UiEvent<const std::string&> onEndEdit;       // when a focused edit ends

    // Sets the text (cut to the limit) and tells onValueChanged when it changed.
    void SetText(std::string value);
    void SetTextWithoutNotify(std::string value);
    bool IsFocused() const { return _focused; }
    // Takes the focus (ending any other field's edit).
    void ActivateInputField();
    // Ends the edit when focused: drops the focus and tells onEndEdit.
    void DeactivateInputField();

    // Applies one frame of keyboard input while focused (the event system calls it).
    void ProcessTyping(const std::string& typed, bool backspace, bool enter);

    void OnUiPointerDown(const PointerEvent& event) override;
    void OnEnable() override;
    void OnDisable() override;

    template <class B> static void Reflect(B& t) {
        t.Field("interactable", &InputField::interactable);
        t.Field("text", &InputField::text);
        t.Field("characterLimit", &InputField::characterLimit);
        t.Field("multiLine", &InputField::multiLine);
        t.Field("textComponent", &InputField::textComponent);
        t.Field("placeholder", &InputField::placeholder);
    }

private:
    friend class EventSystem;
    std::string Limited(std::string value) const;
    void Refresh();

    bool _focused = false;
};

}  // namespace engine
