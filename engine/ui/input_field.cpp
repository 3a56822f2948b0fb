/*
 * Keeps an edited string, the label that shows it and the caret in step. Typing goes through
 * SetText, which stores the limited value, refreshes the visuals and only then notifies listeners.
 * Focus changes are shared with the world's EventSystem when there is one, while LateUpdate only
 * blinks the caret from the time stored at the last refresh or focus change.
 */
#include "engine/ui/input_field.hpp"

#include <algorithm>

#include "engine/core/world.hpp"
#include "engine/ui/event_system.hpp"
#include "engine/ui/graphic.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/text_label.hpp"
#include "engine/ui/utf8.hpp"

namespace engine {

// Cuts by code point, not byte, so a multi-byte character is never split: with a limit of 3,
// "añbc" becomes "añb", which is 4 bytes.
std::string InputField::Limited(std::string value) const {
    if (characterLimit <= 0) return value;
    std::u32string codepoints = Utf8::Decode(value);
    if (codepoints.size() <= static_cast<std::size_t>(characterLimit)) return value;
    codepoints.resize(static_cast<std::size_t>(characterLimit));
    return Utf8::Encode(codepoints);
}

void InputField::Refresh() {
    if (TextLabel* label = textComponent.Get()) {
        label->richText = false;
        label->text = text;
    }
    if (Graphic* shown = placeholder.Get()) shown->SetEnabled(text.empty());
    _focusedAt = static_cast<float>(GetWorld().Time().unscaledTime);  // a keystroke lights the caret
    // Must follow the label update above, since it measures the text the label now holds.
    FollowEnd();
}

void InputField::ShowFocus() {
    if (Graphic* frame = focusFrame.Get()) frame->SetEnabled(_focused);
    if (Graphic* bar = caret.Get()) bar->SetEnabled(_focused);
    _focusedAt = static_cast<float>(GetWorld().Time().unscaledTime);
}

void InputField::FollowEnd() {
    TextLabel* label = textComponent.Get();
    RectTransform* labelRect = label ? label->GetRectTransform() : nullptr;
    if (!labelRect) return;
    // Taken once, before the first scroll, so later offsets start from the resting place and don't
    // add up.
    if (!_textRestKnown) {
        _textRest = labelRect->anchoredPosition;
        _textRestKnown = true;
    }
    const UiRect area = labelRect->LocalRect();
    const TextLabel::TextEnd end = label->EndOfText();
    const float caretHalf = end.lineHeight * 0.08f;  // room for the caret's own width past the last letter
    // The label's rectangle keeps its size as it moves, so the text inside it lays out the same.
    glm::vec2 scroll{0.0f};
    // Only the overflow scrolls. With a bottom edge at -50, a last line centred at -60 and 20 high
    // reaches -70, so the text moves up 20. On one line, an end at 130 plus 4 for the caret
    // against a right edge of 100 moves it left 34.
    if (multiLine || label->wrap) scroll.y = std::max(0.0f, area.min.y - (end.point.y - end.lineHeight * 0.5f));
    else scroll.x = std::max(0.0f, end.point.x + caretHalf - area.Max().x);
    if (scroll != _scroll) {
        _scroll = scroll;
        labelRect->SetAnchoredPosition(_textRest + glm::vec2(-scroll.x, scroll.y));
    }
    if (Graphic* bar = caret.Get()) {
        if (RectTransform* caretRect = bar->GetRectTransform())
            caretRect->SetAnchoredPosition(end.point - area.Center() + glm::vec2(caretHalf, 0.0f));
    }
}

void InputField::LateUpdate() {
    Graphic* bar = caret.Get();
    if (!bar || !_focused) return;
    const float lit = static_cast<float>(GetWorld().Time().unscaledTime) - _focusedAt;
    // Even half-second intervals are lit: 0.3 s gives 0 (on), 0.7 s gives 1 (off), 1.2 s gives 2
    // (on).
    bar->SetEnabled(static_cast<int>(lit / kCaretBlinkSeconds) % 2 == 0);
}

void InputField::SetTextWithoutNotify(std::string value) {
    text = Limited(std::move(value));
    Refresh();
}

void InputField::SetText(std::string value) {
    const std::string before = text;
    SetTextWithoutNotify(std::move(value));
    // Compared after the limit is applied: setting "abcd" on a field holding "abc" with a limit of
    // 3 notifies nobody.
    if (text != before) onValueChanged.Invoke(text);
}

void InputField::ActivateInputField() {
    if (_focused) return;
    if (EventSystem* events = GetWorld().GetSystem<EventSystem>()) events->SetFocus(this);
    else _focused = true;
}

void InputField::DeactivateInputField() {
    if (!_focused) return;
    // Cleared before any outside call, so a listener that calls this method again returns at the
    // check above and onEndEdit isn't told twice.
    _focused = false;
    ShowFocus();
    if (EventSystem* events = GetWorld().GetSystem<EventSystem>()) events->ForgetFocus(this);
    const std::string value = text;  // a listener may destroy the field
    onEndEdit.Invoke(value);
}

// Applies backspace, then typed text, then enter, and stores the result once, so a frame raises at
// most one onValueChanged. With a limit of 4, "abc" plus backspace and "def" gives "abde".
void InputField::ProcessTyping(const std::string& typed, bool backspace, bool enter) {
    if (!_focused) return;
    std::string value = text;
    if (backspace) value = Utf8::DropLast(value);
    std::size_t length = Utf8::Length(value);
    for (char32_t cp : Utf8::Decode(typed)) {
        if (cp < 0x20 || cp == 0x7F) continue;  // control characters are keys, not text
        if (characterLimit > 0 && length >= static_cast<std::size_t>(characterLimit)) break;
        Utf8::Append(value, cp);
        ++length;
    }
    const bool newLine = enter && multiLine;
    // A line break counts towards the limit like other characters.
    if (newLine && (characterLimit <= 0 || length < static_cast<std::size_t>(characterLimit))) value += '\n';
    if (value != text) SetText(std::move(value));
    // Comes after SetText so that onEndEdit receives this frame's typing.
    if (enter && !multiLine) DeactivateInputField();
}

void InputField::OnUiPointerDown(const PointerEvent&) { ActivateInputField(); }

void InputField::OnEnable() {
    // The text may have been written directly into the field, past the setters, so the limit is
    // applied here as well.
    text = Limited(text);
    Refresh();
    ShowFocus();
}

void InputField::OnDisable() {
    // Quietly: the field may be going away with its whole scene, listeners' targets and all.
    if (!_focused) return;
    _focused = false;
    ShowFocus();
    if (EventSystem* events = GetWorld().GetSystem<EventSystem>()) events->ForgetFocus(this);
}

}  // namespace engine
