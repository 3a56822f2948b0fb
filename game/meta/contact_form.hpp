// ContactForm: the contact panel of the start screen. Three text fields (e-mail,
// subject, message), a send button, an error panel and a success panel. A message
// shorter than 10 characters (counted in UTF-16 units, as a phone's keyboard counts
// them) is refused, and so is a second message within 10 minutes of the last one
// sent. An accepted message goes into the outbox (game/meta/contact_outbox.hpp) at
// once; while the button shows the animated "PLEASE WAIT." caption for
// _successDelay seconds the player sees it on its way, then the success panel shows.
// A message the outbox could not keep shows the error panel instead and does not
// count as sent. A message kept empties the three fields, ready for the next one.
// The refusal of a second message within 10 minutes says how long is left
// ("Please wait for 10 minutes to send another message (7:12 left)"), counting down
// while it shows; once the wait is over it goes and the send button comes back.
//
// The time of the last message sent is kept in the preferences ("CONTACT_LAST_SEND",
// milliseconds since 1970 in UTC, as text), so neither a reload of the main scene
// nor a restart lifts the limit. The message goes into the outbox before its time into
// the preferences, so a crash between the two would lift it: the form also reads the
// outbox's last message once, when it is made, and waits for the later of the two.
// When the clock reads earlier than that time (it was set back), a message is refused
// and the wait starts again from the clock's time, so the form is never shut for
// longer than 10 minutes. A stored time that is no number, or outside the times the
// game reads (engine/platform/clock.hpp), is said once and holds nothing back.
//
// The send button has three children: its caption (0), its decoration (1) and the
// waiting caption (2, which holds _buttonWaitText); a scene whose button has fewer
// is refused.
#pragma once

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/component.hpp"
#include "engine/core/ref.hpp"
#include "engine/core/routine.hpp"
#include "engine/core/scene_object.hpp"
#include "engine/core/type_table.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/input_field.hpp"
#include "engine/ui/text_label.hpp"

class ContactForm : public engine::Component {
public:
    engine::Ref<engine::InputField> _email;
    engine::Ref<engine::InputField> _subject;
    engine::Ref<engine::InputField> _message;
    engine::Ref<engine::Button> _button;
    engine::Ref<engine::TextLabel> _buttonWaitText;
    engine::Ref<engine::SceneObject> _error;
    engine::Ref<engine::TextLabel> _errorText;
    engine::Ref<engine::SceneObject> _success;
    float _successDelay = 1.5f;  // seconds of the waiting caption before the success panel

    static constexpr const char* PpkContactLastSend = "CONTACT_LAST_SEND";
    static constexpr const char* kMessageRequired = "\"Message\" field is required";
    static constexpr const char* kWaitBetweenMessages = "Please wait for 10 minutes to send another message";
    static constexpr const char* kNotSaved = "Your message could not be saved, please try again";
    static constexpr std::size_t kShortestMessage = 10;  // UTF-16 units
    static constexpr std::chrono::minutes kTimeBetweenMessages{10};
    static constexpr float kWaitStep = 0.5f;  // seconds each "PLEASE WAIT" text shows

    // The send button: checks the message and the time since the last one, then sends it.
    void Submit();
    // Closes the error panel and brings the send button back.
    void HideError();
    // Back to the ready form: the button with its caption, no panels, no waiting.
    void Reset();

    // The time of the last message sent: the later of the stored one and the outbox's last
    // message's when the form was made, or nothing (never sent, or a damaged entry, which is
    // said once per text, and no message in the outbox).
    std::optional<std::chrono::system_clock::time_point> LastSend();
    bool IsWaiting() const { return _waiting; }

    // Reads the time of the outbox's last message.
    void Awake() override;

    // Back after being switched off mid-wait (the routines stopped): the message was kept, so the thanks show.
    void OnEnable() override;
    // The refusal's countdown.
    void Update() override;

    // The refusal with the time left, rounded up to whole seconds: "... (7:12 left)".
    static std::string WaitText(std::chrono::system_clock::duration left);

    template <class B> static void Reflect(B& t) {
        t.Field("_email", &ContactForm::_email);
        t.Field("_subject", &ContactForm::_subject);
        t.Field("_message", &ContactForm::_message);
        t.Field("_button", &ContactForm::_button);
        t.Field("_buttonWaitText", &ContactForm::_buttonWaitText);
        t.Field("_error", &ContactForm::_error);
        t.Field("_errorText", &ContactForm::_errorText);
        t.Field("_success", &ContactForm::_success);
        t.Field("_successDelay", &ContactForm::_successDelay, [](float seconds) {
            return seconds >= 0.0f && seconds <= 60.0f ? "" : "must be 0 to 60 seconds";
        });
        t.Rule([](const ContactForm& form) { return form.CheckButton(); });
        t.Operation("Submit", &ContactForm::Submit);
        t.Operation("HideError", &ContactForm::HideError);
        t.Operation("Reset", &ContactForm::Reset);
    }

private:
    engine::RuleBroken CheckButton() const;
    void ShowError(const std::string& text);
    // Refuses the message until `until`, saying how long that is.
    void ShowWait(std::chrono::system_clock::time_point until);
    void ClearFields();
    void ShowSuccess();
    void StoreLastSend(std::chrono::system_clock::time_point moment);
    // Shows or hides one of the send button's children.
    void SetButtonChild(int index, bool active);
    engine::Routine WaitTextAnimation();
    engine::Routine SuccessAfterWait();

    // The stored time, or nothing (said once per damaged text).
    std::optional<std::chrono::system_clock::time_point> StoredLastSend();

    bool _waiting = false;
    engine::RoutineId _successRoutine = 0;
    std::string _reportedBadText;
    std::optional<std::chrono::system_clock::time_point> _waitUntil;  // while the refusal counts down
    std::optional<std::chrono::system_clock::time_point> _outboxLastSent;  // read when the form was made
};
