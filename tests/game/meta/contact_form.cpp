// The contact form on the real main scene, as a player reaches it: the mail button
// opens it, a tap on a field gives it the keyboard, the send button sends. What it
// checks (the message's length, ten minutes between messages), the outbox it writes,
// a save that fails, the waiting caption and the panels.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "engine/app/game_world.hpp"
#include "engine/core/log.hpp"
#include "engine/core/world.hpp"
#include "engine/data/resources.hpp"
#include "engine/data/scene_file.hpp"
#include "engine/input/input.hpp"
#include "engine/platform/data_folder.hpp"
#include "engine/platform/preferences.hpp"
#include "engine/ui/input_field.hpp"
#include "engine/ui/rect_transform.hpp"
#include "game/game_setup.hpp"
#include "game/meta/contact_form.hpp"
#include "game/meta/contact_outbox.hpp"
#include "tests/support/game_scene.hpp"
#include "tests/support/recorder.hpp"
#include "tests/support/scoped_state.hpp"
#include "tests/support/taps.hpp"

namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::system_clock;

double g_clockSeconds = 0.0;  // how far the fixed wall clock has moved from its start
// A plain function, because the fixed clock is handed a function to call for its offset from
// kStart. Assigning g_clockSeconds therefore moves the wall clock at once, while stepping frames
// leaves it where it was: the ten-minute wait and the frame-timed captions are driven apart.
double ClockSeconds() { return g_clockSeconds; }
// In milliseconds, the form the preferences hold, this is 1798761600000; the literal times in the
// tables below are counted from it, so they must change with it.
const Clock::time_point kStart = Clock::time_point(std::chrono::seconds(1798761600));  // 2027-01-01 00:00 UTC

// Binary, so that comparisons with an earlier outbox are byte for byte. A file that does not exist
// reads as an empty string, not as a failure.
std::string ReadAll(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// Each line is parsed as a JSON document of its own, so a message broken over two lines, or a
// blank line between two, throws and fails the test. No outbox file gives an empty list; the line
// break at the end of the file adds no entry.
std::vector<nlohmann::json> OutboxMessages() {
    std::vector<nlohmann::json> messages;
    std::istringstream lines(ReadAll(ContactOutbox::Path()));
    for (std::string line; std::getline(lines, line);) messages.push_back(nlohmann::json::parse(line));
    return messages;
}

// Drives the form through taps and typed text on the real main scene, then reads the results in
// three places: the form's own panels, the outbox file and the stored time of the last send.
// Frames move the game's time and g_clockSeconds the wall clock; a test that needs both has to
// move both.
class ContactFormTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The offset is a global and outlives a test, so what the previous one left has to be
        // cleared before the world is set up. The assertions that follow are fatal: when one fails
        // in SetUp, the test's body is not run.
        g_clockSeconds = 0.0;
        ASSERT_TRUE(testing_support::SetUpGameSceneWorld(world));
        ASSERT_TRUE(world.LoadMainScene((engine::Resources::AssetsRoot() / "scenes" / "Main.json").string()));
        Frames(2);
        ASSERT_TRUE(testing_support::CloseDailyCalendar(world));  // the day's first start
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) world.Step(1.0f / 60.0f);
    }
    // Rounded to whole frames, not cut off: 0.55 s is 33 frames even if the float product lands
    // just below 33. The wall clock does not move with it.
    void Seconds(float seconds) { Frames(static_cast<int>(std::lround(seconds * 60.0f))); }
    // The assertion ends only this helper; the test that called it goes on, with the failure
    // recorded under the name of the missing target.
    void TapOn(const std::string& name) { ASSERT_TRUE(testing_support::TapOn(world, name)) << name; }
    // The mail button on the start screen opens the form.
    ContactForm& Open() {
        TapOn("ContactBtn");
        ContactForm* form = world.FindFirstObjectOfType<ContactForm>();
        EXPECT_NE(form, nullptr) << "the mail button opened no form";
        return *form;
    }
    // A tap on the field, then the keys of the text in one frame.
    void TypeInto(const std::string& field, const std::string& text) {
        // The tap has to come first, since queued text goes to whichever field has the keyboard.
        // It is added to what the field already holds, so after a refusal a test types only the
        // rest of its message.
        TapOn(field);
        engine::Input::Of(world).QueueText(text);
        Frames(1);
    }
    // A whole message typed and sent, the way a player does it.
    void Send(const std::string& message, const std::string& email = "ada@example.com",
              const std::string& subject = "Level 9") {
        // An empty argument skips the tap as well, so that field is never focused. Nothing is
        // checked about the outcome, because many callers expect a refusal; each has to look at
        // the error panel or the outbox itself.
        if (!email.empty()) TypeInto("EmailField", email);
        if (!subject.empty()) TypeInto("SubjectField", subject);
        if (!message.empty()) TypeInto("MessageField", message);
        TapOn("SendBtn");
    }
    // The form as it was after the thanks: OK closes it; the mail button opens it empty of panels.
    void CloseAfterThanks() {
        // Long enough for the thanks, which show between 1.5 and 1.75 seconds after the press.
        // Before that there is no OK button to tap.
        Seconds(2.0f);
        TapOn("SuccessOk");
        Frames(1);
    }
    // Looked up afresh on each call: reloading the scene makes a new form, and a reference kept
    // from before the reload must not be used again.
    ContactForm& Form() { return *world.FindFirstObjectOfType<ContactForm>(); }
    // Null counts as not shown, and a hidden parent hides the object too, so a panel left active
    // inside a closed form is not taken for a visible one.
    bool Shown(const engine::SceneObject* object) { return object && object->ActiveInHierarchy(); }
    // The fallback text tells a time that was never stored from one that was, which lets a test
    // prove that a refused message stored nothing.
    std::string StoredLastSend() {
        return engine::Preferences::Shared().GetString(ContactForm::PpkContactLastSend, "none");
    }
    // Decimal milliseconds since 1970, the same text the form stores, so that the two can be
    // compared as strings.
    static std::string Millis(Clock::time_point t) {
        return std::to_string(std::chrono::duration_cast<std::chrono::milliseconds>(t.time_since_epoch()).count());
    }

    // Members are destroyed in reverse order. The world comes last in this list so that it goes
    // first, while the layer names, data folder and clock its objects may still use are in place.
    testing_support::ScopedLayerNames layers;
    testing_support::ScopedPublisher publisher;
    testing_support::ScopedHaptics haptics;
    // A new folder for each test: the outbox does not exist at first and no last send is stored,
    // which the checks for "none" and for a missing file depend on.
    testing_support::ScopedDataFolder data{testing_support::MakeTempDir()};
    testing_support::ScopedFixedClock clock{kStart, ClockSeconds};
    engine::World world;
};

// ---------------------------------------------------------------- what is checked

struct MessageCase {
    const char* name;
    // UTF-8 bytes, typed as they are and expected back unchanged in the outbox.
    const char* typed;
    bool accepted;
};

// Without this GoogleTest would describe a failing case by its raw contents instead of by its
// name.
void PrintTo(const MessageCase& c, std::ostream* out) { *out << c.name; }

class ContactMessageTest : public ContactFormTest, public ::testing::WithParamInterface<MessageCase> {};

TEST_P(ContactMessageTest, AMessageNeedsTenUtf16UnitsAndNothingElseIsChecked) {
    const MessageCase& c = GetParam();
    ContactForm& form = Open();
    // The e-mail and the subject are left empty: they are not checked.
    Send(c.typed, "", "");
    if (c.accepted) {
        // The error's text goes into the failure message, so an unexpected refusal tells its
        // reason.
        EXPECT_FALSE(Shown(form._error.Get())) << form._errorText->text;
        ASSERT_EQ(OutboxMessages().size(), 1u);
        EXPECT_EQ(OutboxMessages()[0]["message"], c.typed);
        EXPECT_EQ(OutboxMessages()[0]["email"], "");
        return;
    }
    EXPECT_TRUE(Shown(form._error.Get()));
    EXPECT_EQ(form._errorText->text, "\"Message\" field is required");
    EXPECT_FALSE(Shown(form._button->Object())) << "the send button hides behind the error";
    // The length is checked before anything touches the disk: in the fresh data folder a refusal
    // must not even create an empty outbox.
    EXPECT_FALSE(std::filesystem::exists(ContactOutbox::Path())) << "nothing is written";
    EXPECT_EQ(StoredLastSend(), "none") << "a refused message does not count as sent";
}

// The cases tell UTF-16 units from other ways of counting. Nine accented letters are 18 bytes but
// 9 units, so a count of bytes would let them through. Five emoji are 5 code points but 10 units,
// so a count of code points would refuse them. "Hi " and three emoji make 3 + 6 = 9 units and fall
// one short. Ten spaces pass because the text is not trimmed.
INSTANTIATE_TEST_SUITE_P(
    Messages, ContactMessageTest,
    ::testing::Values(MessageCase{"Empty", "", false}, MessageCase{"NineLetters", "123456789", false},
                      MessageCase{"TenLetters", "1234567890", true}, MessageCase{"TenSpaces", "          ", true},
                      MessageCase{"NineAccentedLetters", "\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9", false},
                      MessageCase{"FiveEmojiAreTenUnits", "\xF0\x9F\x98\x80\xF0\x9F\x98\x80\xF0\x9F\x98\x80\xF0\x9F\x98\x80\xF0\x9F\x98\x80", true},
                      MessageCase{"ThreeLettersAndThreeEmojiAreNine", "Hi \xF0\x9F\x98\x80\xF0\x9F\x98\x80\xF0\x9F\x98\x80", false}),
    [](const ::testing::TestParamInfo<MessageCase>& info) { return std::string(info.param.name); });

TEST_F(ContactFormTest, AfterAnErrorTheSendButtonComesBackWithOk) {
    ContactForm& form = Open();
    // Nine characters, the space included: one short of the limit.
    Send("too short");
    ASSERT_TRUE(Shown(form._error.Get()));
    TapOn("ErrorOk");
    EXPECT_FALSE(Shown(form._error.Get()));
    EXPECT_TRUE(Shown(form._button->Object()));
    EXPECT_TRUE(form._button->Enabled());
    // Added to the nine characters still in the field, since a refusal does not clear it.
    TypeInto("MessageField", " and now long enough");
    TapOn("SendBtn");
    EXPECT_EQ(OutboxMessages().size(), 1u);
}

// ---------------------------------------------------------------- ten minutes between messages

TEST_F(ContactFormTest, ASecondMessageWaitsTenMinutesFromTheFirst) {
    ContactForm& form = Open();
    Send("The first message of the day");
    EXPECT_EQ(StoredLastSend(), Millis(kStart)) << "the first is never held back";
    CloseAfterThanks();

    // 599 of the 600 seconds have passed, which leaves the one second the refusal names.
    g_clockSeconds = 9 * 60 + 59;
    Open();
    Send("The second message of the day");
    EXPECT_TRUE(Shown(form._error.Get()));
    EXPECT_EQ(form._errorText->text, "Please wait for 10 minutes to send another message (0:01 left)");
    EXPECT_EQ(OutboxMessages().size(), 1u);
    EXPECT_EQ(StoredLastSend(), Millis(kStart)) << "a refused message does not move the time";

    TapOn("ErrorOk");
    // Exactly ten minutes is enough: the wait ends at 600 seconds, not after them.
    g_clockSeconds = 10 * 60;
    TapOn("SendBtn");  // a refused message keeps its fields
    EXPECT_FALSE(Shown(form._error.Get()));
    EXPECT_EQ(OutboxMessages().size(), 2u);
    EXPECT_EQ(StoredLastSend(), Millis(kStart + 10min));
}

TEST_F(ContactFormTest, NeitherAReloadNorARestartLiftsTheLimit) {
    Open();
    Send("Sent just before the reload");
    // Written to disk before the reload, so that loading them again further down reads the first
    // message's time from the file and not from memory.
    ASSERT_TRUE(engine::Preferences::Shared().Save());
    world.ReloadMainScene();
    Frames(2);
    // One minute of ten has gone, hence 9:00 left. The stored time and the outbox's last line both
    // say kStart here; the tests that take the two apart come further down.
    g_clockSeconds = 60;
    ContactForm& again = Open();
    Send("Sent a minute later");
    EXPECT_EQ(again._errorText->text, "Please wait for 10 minutes to send another message (9:00 left)");
    ASSERT_TRUE(engine::Preferences::Shared().Load()) << "as the next start reads it";
    EXPECT_EQ(StoredLastSend(), Millis(kStart));
    EXPECT_EQ(OutboxMessages().size(), 1u);
}

TEST_F(ContactFormTest, AClockSetBackHoldsTheFormForTenMinutesFromItsNewTime) {
    // A year ahead of the clock, as if the message had been sent before the clock was set back.
    // Taken at its word, this time would hold the form for a year and ten minutes.
    engine::Preferences::Shared().SetString(ContactForm::PpkContactLastSend, Millis(kStart + 24h * 365));
    ContactForm& form = Open();
    Send("Sent after the clock went back a year");
    EXPECT_EQ(form._errorText->text, "Please wait for 10 minutes to send another message (10:00 left)");
    // The one refusal in these tests that does store a time: the future one is replaced by the
    // clock's present. The full ten minutes are then counted from there, and the second press at
    // 600 seconds goes through.
    EXPECT_EQ(StoredLastSend(), Millis(kStart)) << "the wait starts again from the clock's time";

    TapOn("ErrorOk");
    g_clockSeconds = 10 * 60;
    TapOn("SendBtn");
    EXPECT_FALSE(Shown(form._error.Get()));
    EXPECT_EQ(OutboxMessages().size(), 1u) << "ten minutes later, not a year";
}

TEST_F(ContactFormTest, ADamagedStoredTimeIsSaidOnceAndHoldsNothingBack) {
    engine::Preferences::Shared().SetString(ContactForm::PpkContactLastSend, "soon");
    engine::LogCapture log;
    ContactForm& form = Open();
    // Refused for its length, so the send button is pressed twice over the same damaged time: a
    // warning given at each press would be counted twice below.
    Send("short");
    TapOn("ErrorOk");
    TypeInto("MessageField", " but now long enough");
    TapOn("SendBtn");
    EXPECT_FALSE(Shown(form._error.Get()));
    EXPECT_EQ(OutboxMessages().size(), 1u);
    // The warning begins with the path of the preferences file, which differs from run to run with
    // the temporary folder, so it is put together here.
    const std::string warning = engine::Preferences::Shared().FilePath().string() +
                                ": the stored CONTACT_LAST_SEND time \"soon\" is not a number; the contact form "
                                "does not wait for it";
    EXPECT_EQ(log.Count(engine::LogLevel::Warning, warning), 1) << "said once";
    EXPECT_EQ(StoredLastSend(), Millis(kStart)) << "replaced by the time of the message sent";
}

// Stored times outside the times the game reads, the 64-bit extremes among them: said
// once, and nothing is held back by them.
TEST_F(ContactFormTest, AStoredTimeOutsideTheRangeIsSaidOnceAndHoldsNothingBack) {
    // The three long values are the ends of the 64-bit range; adding ten minutes to the largest
    // would overflow, so they have to be turned away before any sum is done. The last two lie one
    // millisecond outside the accepted times: 7258118400000 is the start of the year 2200, and -1
    // falls just before 1970.
    for (const char* stored : {"9223372036854775807", "-9223372036854775807", "-9223372036854775808",
                               "7258118400000", "-1"}) {
        // Removed in each round so that the count of one below means this round's message alone.
        std::filesystem::remove(ContactOutbox::Path());
        engine::Preferences::Shared().SetString(ContactForm::PpkContactLastSend, stored);
        engine::LogCapture log;
        ContactForm& form = Open();
        // The scene is not reloaded between rounds: one form serves them all and is reset after
        // the stored text has changed under it.
        form.Reset();
        Send("Sent over a damaged time");
        EXPECT_FALSE(Shown(form._error.Get())) << stored << ": " << form._errorText->text;
        EXPECT_EQ(OutboxMessages().size(), 1u) << stored;
        const std::string warning = engine::Preferences::Shared().FilePath().string() +
                                    ": the stored CONTACT_LAST_SEND time \"" + stored +
                                    "\" is outside the times the game reads, 1970-01-01T00:00:00Z to "
                                    "2199-12-31T23:59:59Z; the contact form does not wait for it";
        // The whole list is compared, so a second copy of the warning fails here, and so does any
        // other warning.
        EXPECT_EQ(log.Texts(engine::LogLevel::Warning), std::vector<std::string>{warning}) << stored;
        // The offset is a double, and a clock's time point takes fractional seconds only through
        // an explicit cast. The expected time moves on with the rounds: 0, 660, 1320 seconds and
        // so on.
        EXPECT_EQ(StoredLastSend(), Millis(kStart + std::chrono::duration_cast<Clock::duration>(
                                                        std::chrono::duration<double>(g_clockSeconds))));
        CloseAfterThanks();
        // Eleven minutes, so that the message just sent cannot hold back the next round's.
        g_clockSeconds += 11 * 60;
    }
}

// A crash after the message went into the outbox and before its time went into the
// preferences: the next start waits for the outbox's last message.
TEST_F(ContactFormTest, TheOutboxsLastMessageHoldsTheWaitWhenItsTimeWasNeverStored) {
    // Two lines, of which the last decides. Its wait runs from second 5 to second 605; at second
    // 15 there are 590 seconds left, the 9:50 expected below. Counted from the first line, an hour
    // old, there would be no wait at all.
    const std::string earlier = ContactOutbox::Line({kStart - 1h, "", "", "An hour ago"}) +
                                ContactOutbox::Line({kStart + 5s, "ada@example.com", "Hi", "Kept before the crash"});
    ASSERT_TRUE(engine::WriteFileAtomic(ContactOutbox::Path(), earlier));
    world.ReloadMainScene();  // as a restart makes the form again
    Frames(2);
    g_clockSeconds = 15;
    ContactForm& form = Open();
    Send("Ten seconds after the crash");
    EXPECT_TRUE(Shown(form._error.Get()));
    EXPECT_EQ(form._errorText->text, "Please wait for 10 minutes to send another message (9:50 left)");
    EXPECT_EQ(ReadAll(ContactOutbox::Path()), earlier);
    EXPECT_EQ(StoredLastSend(), "none") << "a refused message stores nothing";

    TapOn("ErrorOk");
    g_clockSeconds = 5 + 10 * 60;
    TapOn("SendBtn");
    EXPECT_FALSE(Shown(form._error.Get())) << "ten minutes after the outbox's last message";
    // The two lines put there by hand and the new one.
    EXPECT_EQ(OutboxMessages().size(), 3u);
}

// The later of the two counts, whichever it is; a damaged stored time leaves the outbox's.
TEST_F(ContactFormTest, TheLaterOfTheStoredTimeAndTheOutboxsCounts) {
    struct Case {
        const char* stored;  // nullptr: none
        Clock::time_point outbox;
        Clock::time_point waits;
    };
    // 1798761660000 is kStart plus 60 seconds and beats the outbox's 5; 1798761600000 is kStart
    // itself and loses to the outbox's 30. The last case is later than any outbox time, yet being
    // out of range it is dropped before the two are compared.
    for (const Case& c : {Case{nullptr, kStart + 5s, kStart + 5s}, Case{"1798761660000", kStart + 5s, kStart + 60s},
                          Case{"1798761600000", kStart + 30s, kStart + 30s},
                          Case{"9223372036854775807", kStart + 5s, kStart + 5s}}) {
        ASSERT_TRUE(engine::WriteFileAtomic(ContactOutbox::Path(), ContactOutbox::Line({c.outbox, "", "", "kept"})));
        if (c.stored) engine::Preferences::Shared().SetString(ContactForm::PpkContactLastSend, c.stored);
        else engine::Preferences::Shared().DeleteKey(ContactForm::PpkContactLastSend);
        // A new form each round, made after both sources are in place. The wall clock stays at
        // kStart, so the expected times all lie ahead of it; opening the form does not pull them
        // back, as a press of the send button does.
        world.ReloadMainScene();
        Frames(2);
        Open();
        EXPECT_EQ(Form().LastSend(), c.waits) << (c.stored ? c.stored : "none");
    }
}

TEST_F(ContactFormTest, ASentMessageEmptiesTheFieldsForTheNext) {
    ContactForm& form = Open();
    Send("The first message of the day");
    // The focus is checked as well as the text: a field that kept the keyboard would take in
    // whatever is typed next.
    for (const engine::InputField* field : {form._email.Get(), form._subject.Get(), form._message.Get()}) {
        EXPECT_EQ(field->text, "") << field->Object()->Name();
        EXPECT_FALSE(field->IsFocused()) << field->Object()->Name();
    }
    CloseAfterThanks();
    g_clockSeconds = 11 * 60;
    Open();
    Send("The second one");
    Seconds(2.0f);
    const std::vector<nlohmann::json> sent = OutboxMessages();
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(sent[1]["message"], "The second one") << "nothing of the first is appended";
}

// The refusal says how long is left, counts down while it shows and goes once the wait is
// over, the send button back for the message still in its field.
TEST_F(ContactFormTest, TheRefusalCountsDownToTheEndOfTheWait) {
    ContactForm& form = Open();
    Send("The first message of the day");
    CloseAfterThanks();
    struct Step {
        double clockSeconds;
        const char* text;  // nullptr: the refusal has gone
    };
    // 167.5 seconds in, 432.5 are left and show as 7:13: the rest is rounded up to whole seconds.
    // That is why 0.1 seconds still reads 0:01, and the panel does not say 0:00 while the form
    // would refuse.
    g_clockSeconds = 2 * 60 + 47.5;
    Open();
    Send("Sent too soon");
    for (const Step& step : {Step{2 * 60 + 47.5, "Please wait for 10 minutes to send another message (7:13 left)"},
                             Step{2 * 60 + 48.0, "Please wait for 10 minutes to send another message (7:12 left)"},
                             Step{9 * 60 + 50.0, "Please wait for 10 minutes to send another message (0:10 left)"},
                             Step{9 * 60 + 59.9, "Please wait for 10 minutes to send another message (0:01 left)"},
                             Step{10 * 60, nullptr}}) {
        g_clockSeconds = step.clockSeconds;
        // One frame is enough for the open panel to follow the clock. At 600 seconds it closes by
        // itself, without a tap on OK.
        Frames(1);
        if (step.text) {
            EXPECT_TRUE(Shown(form._error.Get())) << step.clockSeconds;
            EXPECT_EQ(form._errorText->text, step.text) << step.clockSeconds;
        } else {
            EXPECT_FALSE(Shown(form._error.Get())) << "over at 10:00";
            EXPECT_TRUE(Shown(form._button->Object()));
        }
    }
    TapOn("SendBtn");
    EXPECT_EQ(OutboxMessages().size(), 2u);
}

// ---------------------------------------------------------------- the fields

// The field being typed shows its frame and a blinking caret at the end of its text; text
// too long for the field scrolls inside it, the caret with it, and nothing of it is drawn
// past the field.
TEST_F(ContactFormTest, TheTypedFieldShowsItsFrameAndCaretAndScrollsItsText) {
    struct FieldCase {
        const char* field;
        std::string text;
        bool scrollsUp;  // a message scrolls up, a line left
    };
    std::string lines;
    // Twelve lines and a last one, more than the field shows at once, so that the text has to
    // scroll up.
    for (int i = 1; i <= 12; ++i) lines += "Line " + std::to_string(i) + " of a long message\n";
    const FieldCase cases[] = {
        {"EmailField", "a.very.long.address.for.a.player.who.likes.long.names@example.com", false},
        {"SubjectField", "A subject line that goes on much longer than the field is wide", false},
        {"MessageField", lines + "the end", true},
    };
    ContactForm& form = Open();
    for (const FieldCase& c : cases) {
        engine::SceneObject* object = world.Find(c.field);
        ASSERT_NE(object, nullptr) << c.field;
        engine::InputField& field = *object->GetComponent<engine::InputField>();
        ASSERT_TRUE(field.caret && field.focusFrame) << c.field;
        EXPECT_FALSE(field.caret->Enabled() || field.focusFrame->Enabled()) << c.field << ": shown before its tap";
        TypeInto(c.field, c.text);
        EXPECT_TRUE(field.IsFocused()) << c.field;
        EXPECT_TRUE(field.focusFrame->Enabled()) << c.field << ": no focus frame";
        EXPECT_TRUE(field.caret->Enabled()) << c.field << ": no caret";
        const glm::vec2 scroll = field.Scroll();
        // Exactly one direction moves: a single-line field scrolls sideways and the message
        // upwards, and the other component stays at zero.
        EXPECT_GT(c.scrollsUp ? scroll.y : scroll.x, 0.0f) << c.field << ": the text did not scroll";
        EXPECT_EQ(c.scrollsUp ? scroll.x : scroll.y, 0.0f) << c.field;
        Frames(1);
        // The caret, at the end of the text, inside the field.
        const engine::UiRect box = field.GetRectTransform()->ScreenRect();
        const engine::UiRect caret = field.caret->GetRectTransform()->ScreenRect();
        EXPECT_GE(caret.min.x, box.min.x) << c.field;
        EXPECT_LE(caret.Max().x, box.Max().x) << c.field;
        EXPECT_GE(caret.min.y, box.min.y) << c.field;
        EXPECT_LE(caret.Max().y, box.Max().y) << c.field;
        const engine::UiRect text = field.textComponent->GetRectTransform()->ScreenRect();
        // With y growing upwards, the last line is the one nearest the text's lower edge: the
        // caret's bottom must lie less than half the field's height above it. In a single-line
        // field the end of the text has been scrolled into view, so the caret stands in the right
        // half.
        if (c.scrollsUp) EXPECT_LT(caret.min.y, text.min.y + (box.Max().y - box.min.y) * 0.5f) << "the caret is not on the last line";
        else EXPECT_GT(caret.min.x, box.min.x + box.Width() * 0.5f) << c.field << ": the caret is not at the end";
        // It blinks: off after half a second, on again after another.
        Seconds(engine::InputField::kCaretBlinkSeconds + 0.05f);
        // The extra 0.05 seconds put this check a few frames past the switch. Waiting exactly one
        // more period before the next check keeps that margin.
        EXPECT_FALSE(field.caret->Enabled()) << c.field;
        Seconds(engine::InputField::kCaretBlinkSeconds);
        EXPECT_TRUE(field.caret->Enabled()) << c.field;
    }
    // The message's field, left by a tap elsewhere on the card: its frame and caret go.
    TapOn("MessageFieldCaption");
    const engine::InputField& message = *form._message;
    EXPECT_FALSE(message.IsFocused());
    EXPECT_FALSE(message.focusFrame->Enabled());
    EXPECT_FALSE(message.caret->Enabled());
    // A field cleared by a send scrolls back to its start.
    TapOn("SendBtn");
    EXPECT_EQ(OutboxMessages().size(), 1u);
    EXPECT_EQ(form._message->Scroll(), glm::vec2(0.0f));
}

// ---------------------------------------------------------------- the outbox

TEST_F(ContactFormTest, EachMessageIsOneWholeLineWhateverWasTypedAndEarlierOnesStay) {
    // An outbox someone edited by hand, its last line without a line break: kept byte for byte.
    const std::string earlier = "{\"note\":\"kept\"}\n{\"note\":\"no line break\"}";
    // Neither line has the fields of a contact message, and the last does not end in a line break.
    // The form must neither stumble over them nor join its own line to the second.
    ASSERT_TRUE(engine::WriteFileAtomic(ContactOutbox::Path(), earlier));

    ContactForm& form = Open();
    TypeInto("EmailField", "\"ada\"@example.com");
    TypeInto("SubjectField", "Back\\slash <b>bold</b> {\"json\": 1}");
    TypeInto("MessageField", "First line");
    // The key goes down in one frame and up in the next, and in the message field it makes a line
    // break. The field keeps the keyboard, so the second line needs no new tap.
    engine::Input::Of(world).QueueKey("return", true);
    Frames(1);
    engine::Input::Of(world).QueueKey("return", false);
    engine::Input::Of(world).QueueText("second line, caf\xC3\xA9 \xF0\x9F\x98\x80");
    Frames(1);
    TapOn("SendBtn");
    ASSERT_FALSE(Shown(form._error.Get())) << form._errorText->text;

    const std::string text = ReadAll(ContactOutbox::Path());
    // The form supplies the missing line break first; everything before it is unchanged. The new
    // line is then cut out from one past the old length.
    ASSERT_EQ(text.rfind(earlier + "\n", 0), 0u) << text;
    const std::string line = text.substr(earlier.size() + 1);
    // The line break typed inside the message has to be stored in its escaped form, or the message
    // would take two lines and neither could be read alone.
    ASSERT_EQ(std::count(line.begin(), line.end(), '\n'), 1) << "the message takes one line: " << line;
    const nlohmann::json sent = nlohmann::json::parse(line);
    // Compared as a whole object: a field too many fails like one missing, while the order of the
    // fields does not matter.
    EXPECT_EQ(sent, (nlohmann::json{{"sent", "2027-01-01T00:00:00.000Z"},
                                    {"email", "\"ada\"@example.com"},
                                    {"subject", "Back\\slash <b>bold</b> {\"json\": 1}"},
                                    {"message", "First line\nsecond line, caf\xC3\xA9 \xF0\x9F\x98\x80"}}));
}

TEST_F(ContactFormTest, AFailedSaveShowsTheErrorKeepsTheOutboxAndDoesNotCountAsSent) {
    Open();
    Send("The first one is kept");
    CloseAfterThanks();
    const std::string before = ReadAll(ContactOutbox::Path());
    // Twenty minutes on, well past the wait, so the failing save is the only thing that can refuse
    // this message.
    g_clockSeconds = 20 * 60;
    engine::LogCapture log;
    ContactForm& form = Open();
    TypeInto("MessageField", "The second one is not");
    {
        // The fault lasts for this block only and strikes before the new file takes the outbox's
        // place, which is why the old contents must still be there in full.
        testing_support::ScopedAtomicWriteFault fault(engine::testing::AtomicWriteStep::BeforeRename);
        TapOn("SendBtn");
    }
    EXPECT_TRUE(Shown(form._error.Get()));
    EXPECT_EQ(form._errorText->text, "Your message could not be saved, please try again");
    EXPECT_FALSE(form.IsWaiting());
    EXPECT_EQ(ReadAll(ContactOutbox::Path()), before) << "the earlier message is whole";
    EXPECT_EQ(StoredLastSend(), Millis(kStart)) << "not counted as sent";
    const std::vector<std::string> errors = log.Texts(engine::LogLevel::Error);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0].rfind("The contact message was not saved: ", 0), 0u) << errors[0];
    // Longer than the thanks take after an accepted press, so a wait wrongly started would have
    // shown them by now.
    Seconds(3.0f);
    EXPECT_FALSE(Shown(form._success.Get())) << "no thanks for a message that was not kept";

    // The fault gone, a try straight away goes through.
    TapOn("ErrorOk");
    // The message is still in its field. As the failed attempt stored no time, the ten minutes
    // still count from the first message and do not stand in the way.
    TapOn("SendBtn");
    EXPECT_EQ(OutboxMessages().size(), 2u);
    engine::testing::ForgetSaveOutcomes();
}

// ---------------------------------------------------------------- waiting and the panels

TEST_F(ContactFormTest, TheCaptionWaitsInThreeStepsAndTheThanksFollow) {
    ContactForm& form = Open();
    engine::TextLabel& caption = *form._buttonWaitText;
    engine::Transform& button = form._button->Object()->GetTransform();
    Send("Waiting for the thanks");
    EXPECT_TRUE(form.IsWaiting());
    EXPECT_FALSE(form._button->Enabled()) << "the button no longer reacts";
    // The button's children go by position: 0 is its caption, 1 its decoration and 2 the waiting
    // caption, which takes the place of the other two.
    EXPECT_FALSE(button.GetChild(0)->Object()->ActiveSelf());
    EXPECT_FALSE(button.GetChild(1)->Object()->ActiveSelf());
    EXPECT_TRUE(button.GetChild(2)->Object()->ActiveInHierarchy());
    EXPECT_EQ(caption.text, "PLEASE WAIT") << "its own text for the first half second";
    TapOn("SendBtn");
    EXPECT_EQ(OutboxMessages().size(), 1u) << "a tap while waiting sends nothing";

    // The tap took 2 frames; step to whole half seconds after the accepted press.
    Frames(30 - 2);
    EXPECT_EQ(caption.text, "PLEASE WAIT.");
    // A dot is added each half second: one at 0.5, two at 1.0, three at 1.5 seconds after the
    // press.
    Seconds(0.5f);
    EXPECT_EQ(caption.text, "PLEASE WAIT..");
    Seconds(0.5f);
    EXPECT_EQ(caption.text, "PLEASE WAIT...");
    EXPECT_FALSE(Shown(form._success.Get()));
    // The thanks are still missing at 1.5 seconds and there at 1.75, so the scene's delay ends
    // between these two checks.
    Seconds(0.25f);
    EXPECT_TRUE(Shown(form._success.Get()));
    EXPECT_FALSE(Shown(form._button->Object()));
    EXPECT_FALSE(form.IsWaiting());
    Seconds(0.25f);
    EXPECT_EQ(caption.text, "PLEASE WAIT.") << "the cycle runs on to its next last step";
}

TEST_F(ContactFormTest, ClosingTheFormWhileWaitingResetsItAndNoThanksFollow) {
    ContactForm& form = Open();
    Send("Closed while on its way");
    // Half a second in, the thanks are still to come, so closing the form has to call them off as
    // well as restore the button.
    Seconds(0.5f);
    TapOn("ContactClose");
    EXPECT_FALSE(Shown(form.Object()));
    EXPECT_FALSE(form.IsWaiting());
    Open();
    EXPECT_TRUE(Shown(form._button->Object()));
    EXPECT_TRUE(form._button->Enabled());
    EXPECT_TRUE(form._button->Object()->GetTransform().GetChild(0)->Object()->ActiveSelf());
    EXPECT_FALSE(form._button->Object()->GetTransform().GetChild(2)->Object()->ActiveSelf());
    Seconds(3.0f);
    EXPECT_FALSE(Shown(form._success.Get()));
    // The outbox is written at the press and not when the thanks appear, so closing the form loses
    // nothing.
    EXPECT_EQ(OutboxMessages().size(), 1u) << "the message was kept all the same";
}

// ---------------------------------------------------------------- scene data

struct RefusedCase {
    const char* name;
    int buttonChildren;
    float successDelay;
    // Text the single load error must contain; null means that the scene has to load.
    const char* reason;
};

void PrintTo(const RefusedCase& c, std::ostream* out) { *out << c.name; }

// Does without the main scene: each case writes a small scene of its own with a form and a send
// button, and checks whether the loader takes it.
class ContactSceneTest : public ::testing::TestWithParam<RefusedCase> {};

TEST_P(ContactSceneTest, AFormItCannotWorkWithIsRefusedNamingTheField) {
    const RefusedCase& c = GetParam();
    // Has to come before the load, since the scene names its component types as text and
    // ContactForm is one of the game's own.
    game::RegisterGameComponents();
    // The id is what "#send" in the form's _button refers to. In nlohmann's braces a list made up
    // only of pairs that begin with a string becomes an object and other lists become arrays,
    // hence the extra braces around each component. The children start as an explicit array, so
    // that none at all would still be written as a list.
    nlohmann::json send = {{"name", "Send"}, {"id", "send"},
                           {"components", {{{"type", "RectTransform"}}, {{"type", "Image"}}, {{"type", "Button"}}}},
                           {"children", nlohmann::json::array()}};
    for (int i = 0; i < c.buttonChildren; ++i)
        send["children"].push_back({{"name", "Part" + std::to_string(i)}, {"components", {{{"type", "RectTransform"}}}}});
    // The form stands before the button among the canvas's children, so its reference points to an
    // object further down the file.
    const nlohmann::json scene = {
        {"objects",
         {{{"name", "Canvas"},
           {"components", {{{"type", "RectTransform"}}, {{"type", "Canvas"}}}},
           {"children",
            {{{"name", "Form"},
              {"components",
               {{{"type", "RectTransform"}},
                {{"type", "ContactForm"}, {"_button", "#send"}, {"_successDelay", c.successDelay}}}}},
             send}}}}}};
    const std::filesystem::path file = std::filesystem::path(testing_support::MakeTempDir()) / "Contact.json";
    // The temporary stream is closed at the end of this statement, so the file is complete before
    // it is loaded.
    std::ofstream(file) << scene.dump(1);
    testing_support::ScopedLayerNames layers;
    engine::World world;
    engine::LogCapture log;
    const bool loaded = engine::LoadSceneFile(world, file);
    // Deleted before the first check, because a failed assertion or the early return below would
    // leave the folder behind. Only the path's text is needed from here on.
    std::filesystem::remove_all(file.parent_path());
    if (!c.reason) {
        EXPECT_TRUE(loaded) << testing::PrintToString(log.Texts(engine::LogLevel::Error));
        return;
    }
    EXPECT_FALSE(loaded);
    const std::vector<std::string> errors = log.Texts(engine::LogLevel::Error);
    // Exactly one error: the refusal must not set off further ones. It has to name both the file
    // and the field.
    ASSERT_EQ(errors.size(), 1u) << testing::PrintToString(errors);
    EXPECT_NE(errors[0].find(file.string()), std::string::npos) << errors[0];
    EXPECT_NE(errors[0].find(c.reason), std::string::npos) << errors[0];
}

// The first case is the measure for the others: three children and a delay of 1.5 load. Each of
// the other two changes a single value, so the refusal can only come from that one.
INSTANTIATE_TEST_SUITE_P(
    Scenes, ContactSceneTest,
    ::testing::Values(RefusedCase{"ThreeChildren", 3, 1.5f, nullptr},
                      RefusedCase{"TwoChildren", 2, 1.5f,
                                  "_button: the send button needs three children: its caption, its decoration and "
                                  "the waiting caption"},
                      RefusedCase{"ANegativeDelay", 3, -1.0f, "_successDelay"}),
    [](const ::testing::TestParamInfo<RefusedCase>& info) { return std::string(info.param.name); });

}  // namespace
