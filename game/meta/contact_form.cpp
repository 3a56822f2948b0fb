/*
 * Saves the typed fields as a message in the contact outbox, then shows a waiting caption before
 * the success panel. Submit drives this: it refuses short texts and sends that come too early,
 * appends to the outbox, stores the send time and starts two routines, one for the caption and one
 * that ends in ShowSuccess. The limit between messages rests on the later of two times, from the
 * preferences and from the outbox as read in Awake. _waiting blocks a second Submit until
 * ShowSuccess or Reset, while _waitUntil is the separate countdown that Update keeps current in
 * the error panel.
 */
#include "game/meta/contact_form.hpp"

#include <algorithm>
#include <charconv>

#include "engine/core/log.hpp"
#include "engine/platform/clock.hpp"
#include "engine/platform/file_io.hpp"
#include "engine/platform/preferences.hpp"
#include "engine/ui/utf8.hpp"
#include "game/meta/contact_outbox.hpp"

namespace {

using Clock = std::chrono::system_clock;

std::optional<std::int64_t> ParseMilliseconds(std::string_view text) {
    std::int64_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The whole text must be one number that fits: "12a", an empty text and a value beyond 64 bits
    // all give no result.
    if (error != std::errc() || end != text.data() + text.size() || text.empty()) return std::nullopt;
    return value;
}

}  // namespace

engine::RuleBroken ContactForm::CheckButton() const {
    const engine::Button* button = _button.Get();
    if (!button) return {"_button", "the form needs its send button"};
    // Submit and Reset reach the children by index: 0 and 1 show while the form is idle, 2 during
    // the wait. Their order in the scene therefore matters.
    if (button->Object()->GetTransform().ChildCount() < 3)
        return {"_button", "the send button needs three children: its caption, its decoration and the waiting caption"};
    return {};
}

void ContactForm::Awake() {
    if (std::optional<std::string> outbox = engine::ReadFileText(ContactOutbox::Path(), engine::DataFileLimits(ContactOutbox::kMaxFileBytes)))
        _outboxLastSent = ContactOutbox::LastSent(*outbox);
}

std::optional<Clock::time_point> ContactForm::LastSend() {
    const std::optional<Clock::time_point> stored = StoredLastSend();
    // The later time wins, so a lost or unreadable preference still leaves the wait in force
    // through the outbox.
    if (_outboxLastSent && (!stored || *stored < *_outboxLastSent)) return _outboxLastSent;
    return stored;
}

std::optional<Clock::time_point> ContactForm::StoredLastSend() {
    const engine::Preferences& prefs = engine::Preferences::Shared();
    if (!prefs.HasKey(PpkContactLastSend)) return std::nullopt;
    const std::string text = prefs.GetString(PpkContactLastSend, "");
    const std::optional<std::int64_t> millis = ParseMilliseconds(text);
    const std::optional<Clock::time_point> moment = millis ? engine::Clock::FromMilliseconds(*millis) : std::nullopt;
    // This runs again with each Submit that gets this far, so the bad text is remembered and not
    // warned about again until it changes.
    if (!moment && _reportedBadText != text) {
        _reportedBadText = text;
        const std::string what =
            millis ? std::string("is outside the times the game reads, ") + engine::Clock::kRangeText : "is not a number";
        engine::Log::Warning(prefs.FilePath().string() + ": the stored " + PpkContactLastSend + " time \"" + text +
                             "\" " + what + "; the contact form does not wait for it");
    }
    return moment;
}

void ContactForm::StoreLastSend(Clock::time_point moment) {
    const auto millis = std::chrono::duration_cast<std::chrono::milliseconds>(moment.time_since_epoch()).count();
    engine::Preferences& prefs = engine::Preferences::Shared();
    prefs.SetString(PpkContactLastSend, std::to_string(millis));
    prefs.Save();  // at once: a crash must not lift the limit (a failed save says so itself)
}

void ContactForm::Submit() {
    if (_waiting) return;  // one message at a time
    const std::string message = _message ? _message->text : std::string();
    // Counted in UTF-16 units, not bytes: an emoji such as U+1F600 counts as 2, though it takes 4
    // bytes in UTF-8. Without a message field the text is empty.
    if (engine::Utf8::Utf16Length(message) < kShortestMessage) {
        ShowError(kMessageRequired);
        return;
    }
    const Clock::time_point now = engine::Clock::Now();
    if (const std::optional<Clock::time_point> last = LastSend()) {
        if (now < *last) {
            // The clock was set back: the wait starts again from its time instead of lasting
            // until it catches up with the stored one.
            StoreLastSend(now);
            _outboxLastSent.reset();  // the outbox's last message is as far ahead
            ShowWait(now + kTimeBetweenMessages);
            return;
        }
        // A send exactly kTimeBetweenMessages after the last one goes through.
        if (now - *last < kTimeBetweenMessages) {
            ShowWait(*last + kTimeBetweenMessages);
            return;
        }
    }
    const ContactMessage sent{now, _email ? _email->text : std::string(), _subject ? _subject->text : std::string(),
                              message};
    // Written before anything else changes: if it fails, the fields keep their text and the send
    // time stays as it was, so the same message can be sent again.
    const engine::WriteResult written = ContactOutbox::Append(sent);
    if (!written) {
        engine::Log::Error("The contact message was not saved: " + written.error);
        ShowError(kNotSaved);
        return;
    }
    StoreLastSend(now);
    engine::Log::Trace(std::string("contact message saved in ") + ContactOutbox::kFileName);
    ClearFields();

    _waiting = true;
    if (engine::Button* button = _button.Get()) button->SetEnabled(false);
    SetButtonChild(0, false);
    SetButtonChild(1, false);
    SetButtonChild(2, true);
    StartRoutine(WaitTextAnimation());
    // Only this handle is kept, for Reset to stop; the caption's routine ends by itself once its
    // caption is hidden.
    _successRoutine = StartRoutine(SuccessAfterWait());
}

// Brings back the button that ShowError hid. A running countdown is not cleared here: the next
// Update finds the panel closed and drops it.
void ContactForm::HideError() {
    if (engine::Button* button = _button.Get()) {
        button->SetEnabled(true);
        button->Object()->SetActive(true);
    }
    if (_error) _error->SetActive(false);
}

void ContactForm::Reset() {
    // A success still pending would otherwise raise its panel over the fresh form.
    if (_successRoutine) StopRoutine(_successRoutine);
    _successRoutine = 0;
    _waiting = false;
    if (engine::Button* button = _button.Get()) {
        button->SetEnabled(true);
        button->Object()->SetActive(true);
    }
    SetButtonChild(0, true);
    SetButtonChild(1, true);
    SetButtonChild(2, false);
    if (_success) _success->SetActive(false);
    if (_error) _error->SetActive(false);
}

void ContactForm::OnEnable() {
    // A form switched off during the wait reopens on the success panel; its message was already
    // saved in Submit.
    if (_waiting) ShowSuccess();
}

void ContactForm::ClearFields() {
    for (engine::InputField* field : {_email.Get(), _subject.Get(), _message.Get()}) {
        if (!field) continue;
        field->DeactivateInputField();
        field->SetText("");
    }
}

std::string ContactForm::WaitText(Clock::duration left) {
    // Rounded up, so the text does not reach 0:00 while time is left: 61.2 seconds become 62 and
    // read "1:02 left". A moment already past gives 0.
    const auto seconds = std::max<std::int64_t>(
        0, std::chrono::ceil<std::chrono::seconds>(left).count());
    const std::int64_t rest = seconds % 60;
    return std::string(kWaitBetweenMessages) + " (" + std::to_string(seconds / 60) + ":" + (rest < 10 ? "0" : "") +
           std::to_string(rest) + " left)";
}

void ContactForm::ShowWait(Clock::time_point until) {
    // ShowError clears _waitUntil, so the time is set after it; the other way round the countdown
    // would be lost.
    ShowError(WaitText(until - engine::Clock::Now()));
    _waitUntil = until;
}

void ContactForm::Update() {
    if (!_waitUntil) return;
    if (!_error || !_error->ActiveInHierarchy()) {
        _waitUntil.reset();  // closed by its button
        return;
    }
    const Clock::duration left = *_waitUntil - engine::Clock::Now();
    if (left <= Clock::duration::zero()) {
        _waitUntil.reset();
        HideError();
        return;
    }
    const std::string text = WaitText(left);
    // The text changes about once a second, so the label is left alone on the frames between.
    if (_errorText && _errorText->text != text) _errorText->SetText(text);
}

void ContactForm::ShowError(const std::string& text) {
    // Ends an older countdown; otherwise Update would overwrite this text with the time left and
    // later close the panel.
    _waitUntil.reset();
    if (_error) _error->SetActive(true);
    if (_errorText) _errorText->SetText(text);
    if (engine::Button* button = _button.Get()) button->Object()->SetActive(false);
    engine::Log::Trace("contact error " + text);
}

void ContactForm::ShowSuccess() {
    _waiting = false;
    _successRoutine = 0;
    if (engine::Button* button = _button.Get()) {
        // Undoes the disabling from Submit while the button is hidden, so it works as soon as it
        // is shown again.
        button->SetEnabled(true);
        button->Object()->SetActive(false);
    }
    if (_success) _success->SetActive(true);
    engine::Log::Trace("contact sent");
}

void ContactForm::SetButtonChild(int index, bool active) {
    const engine::Button* button = _button.Get();
    if (!button) return;
    if (engine::Transform* child = button->Object()->GetTransform().GetChild(index)) child->Object()->SetActive(active);
}

engine::Routine ContactForm::WaitTextAnimation() {
    static constexpr const char* kTexts[] = {"PLEASE WAIT.", "PLEASE WAIT..", "PLEASE WAIT..."};
    for (;;) {
        co_await engine::Wait{kWaitStep};
        for (int step = 0; step < 3; ++step) {
            if (engine::TextLabel* caption = _buttonWaitText.Get()) {
                caption->SetText(kTexts[step]);
                engine::Log::Trace(std::string("caption ") + caption->Object()->Name() + " " + kTexts[step]);
            }
            // No wait after the third text, because the next round opens with one; each text thus
            // stays for a single step.
            if (step < 2) co_await engine::Wait{kWaitStep};
        }
        // Another round while the form and the caption show; a hidden caption ends it here.
        const engine::TextLabel* caption = _buttonWaitText.Get();
        if (!Object()->ActiveInHierarchy() || !caption || !caption->Object()->ActiveInHierarchy()) co_return;
    }
}

engine::Routine ContactForm::SuccessAfterWait() {
    co_await engine::Wait{_successDelay};
    ShowSuccess();
}
