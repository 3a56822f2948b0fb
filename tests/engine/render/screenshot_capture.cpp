// Screenshots on a key: the file names children's names become (a table of names that try
// to leave the folder, hide, or carry control characters), the time's name, and presses of
// "s" and "w" in a world asking the window for pictures inside the screenshot folder,
// named after a container's children and then after the time, never over an earlier one.
#include "engine/render/screenshot_capture.hpp"

#include <gtest/gtest.h>

#include <ctime>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/core/log.hpp"
#include "engine/core/world.hpp"
#include "engine/data/scene_file.hpp"
#include "engine/input/input.hpp"
#include "engine/render/capture.hpp"
#include "engine/render/render_components.hpp"
#include "tests/support/param_names.hpp"
#include "tests/support/recorder.hpp"
#include "tests/support/scoped_state.hpp"

using namespace engine;
namespace fs = std::filesystem;

namespace {

// A moment of local time.
std::chrono::system_clock::time_point LocalTime(int year, int month, int day, int hour, int minute, int second) {
    std::tm local{};
    // std::tm counts years from 1900 and months from 0, so March 2024 is stored as 124 and 2.
    local.tm_year = year - 1900;
    local.tm_mon = month - 1;
    local.tm_mday = day;
    local.tm_hour = hour;
    local.tm_min = minute;
    local.tm_sec = second;
    // A negative value lets mktime work out whether daylight saving applies on that day. A fixed 0
    // or 1 could shift the hour, and with it the expected file name, in some time zones.
    local.tm_isdst = -1;
    return std::chrono::system_clock::from_time_t(std::mktime(&local));
}

// A name as given, and the exact file name, without its extension, that it must become.
struct NameCase {
    const char* what;
    std::string name;
    std::string safe;
};

class SafeFileNameTest : public ::testing::TestWithParam<NameCase> {};

// Besides the exact result, every case is held to the general rules, so a new row with a mistaken
// expectation is still caught if it would leave the folder or hide the file.
TEST_P(SafeFileNameTest, ANameBecomesOneFileInTheFolder) {
    const NameCase& c = GetParam();
    const std::string safe = ScreenshotCapture::SafeFileName(c.name);
    EXPECT_EQ(safe, c.safe);
    EXPECT_EQ(safe.find('/'), std::string::npos);
    EXPECT_EQ(safe.find(".."), std::string::npos);
    // Searching backwards from position 0 can only match at the very start, so dots further in are
    // allowed.
    EXPECT_NE(safe.rfind('.', 0), 0u) << "no hidden file, no . or ..";
    // Without the cast, the bytes of an accented letter are negative where char is signed and
    // would be taken for control characters.
    for (const char ch : safe) EXPECT_FALSE(static_cast<unsigned char>(ch) < 0x20 || ch == 0x7f) << safe;
    // The 4 is for ".png"; 255 bytes is the usual limit for one file name.
    EXPECT_LE(safe.size() + 4, 255u);
    if (!safe.empty()) {
        const fs::path folder = "/data/Screenshots";
        // The path is resolved as text only, without touching the disk, so the folder need not
        // exist.
        EXPECT_EQ((folder / (safe + ".png")).lexically_normal().parent_path(), folder) << safe;
    }
}

// Runs of dots shrink to one, slashes, backslashes and control characters become "_", and a
// leading dot becomes "_" as well. So "../../etc/passwd" first shrinks to "././etc/passwd" and
// ends as "__._etc_passwd". The limit is 200 bytes: 199 letters plus the two bytes of "é" make
// 201, and the whole character goes rather than half of it. The name with a NUL inside needs its
// length of 7 spelled out, or the string would end at the NUL.
INSTANTIATE_TEST_SUITE_P(
    Names, SafeFileNameTest,
    ::testing::Values(NameCase{"Plain", "Level 3 win", "Level 3 win"},
                      NameCase{"DotsInside", "shop.final", "shop.final"},
                      NameCase{"AccentsKept", "Écran_été", "Écran_été"},
                      NameCase{"UpOneFolder", "..", "_"},
                      NameCase{"Here", ".", "_"},
                      NameCase{"Hidden", ".profile", "_profile"},
                      NameCase{"UpAndAcross", "../../etc/passwd", "__._etc_passwd"},
                      NameCase{"Absolute", "/etc/passwd", "_etc_passwd"},
                      NameCase{"Backslashes", "..\\..\\shot", "__._shot"},
                      NameCase{"DotRunsInside", "a...b..c", "a.b.c"},
                      NameCase{"NewLine", "line\nbreak", "line_break"},
                      NameCase{"TabAndEscape", "\t\x1b[31mred", "__[31mred"},
                      NameCase{"Delete", "del\x7f", "del_"},
                      NameCase{"NulInside", std::string("nul\0end", 7), "nul_end"},
                      NameCase{"Empty", "", ""},
                      NameCase{"TooLong", std::string(300, 'x'), std::string(200, 'x')},
                      NameCase{"TooLongCutOnAWholeCharacter", std::string(199, 'x') + "é", std::string(199, 'x')}),
    testing_support::NamedByWhat());

// The day comes before the month, and single digits are padded with a zero, so 5 March gives
// 05-03.
TEST(ScreenshotTimestamp, NamedAfterTheLocalDayAndTime) {
    EXPECT_EQ(ScreenshotCapture::TimestampFileName(LocalTime(2024, 3, 5, 14, 7, 9)), "Screenshot_05-03-2024-14-07-09.png");
    EXPECT_EQ(ScreenshotCapture::TimestampFileName(LocalTime(2026, 12, 24, 23, 59, 58)),
              "Screenshot_24-12-2026-23-59-58.png");
}

// Given to the fixed clock next to the moment itself; it returns the same value however many
// frames a test steps.
double NoTimePasses() { return 0.0; }

class ScreenshotCaptureTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The scene file names its component by type, and loading can only create types that have
        // been registered.
        RegisterRenderComponents();
        world.AddSystem<Input>();
        // Whether a window is open is state outside the world, so TearDown puts it back for the
        // tests that follow.
        Capture::SetWindowOpen(true);
    }
    void TearDown() override { Capture::SetWindowOpen(false); }

    // The text is placed as the only component of "Tools". The second child of "Shots" has a name
    // that tries to climb out of the folder. A failed ASSERT ends only this function, and tool
    // then stays null.
    void Load(const std::string& capture) {
        ASSERT_TRUE(LoadSceneFile(world, testing_support::WriteTempFile("screenshots.json", R"({"objects": [
            {"name": "Shots", "children": [{"name": "Start"}, {"name": "../../escape"}]},
            {"name": "Tools", "components": [)" + capture + R"(]}]})")));
        tool = world.Find("Tools")->GetComponent<ScreenshotCapture>();
    }

    // A press of the key, released the frame after; the pictures asked for meanwhile.
    std::vector<Capture::Shot> Press(const std::string& key) {
        Input::Of(world).QueueKey(key, true);
        world.Step(1.0f / 60.0f);
        // The key has to come up again, or the next call would find it still held and not see a
        // new press.
        Input::Of(world).QueueKey(key, false);
        world.Step(1.0f / 60.0f);
        // Taking the requests also empties them, so each call returns only its own pictures.
        return Capture::TakeRequests();
    }

    // The order of these members matters: the folder's path is used to set up the scoped data
    // folder, and the world is destroyed before the clock and the folder are given back.
    fs::path data = testing_support::MakeTempDir();
    testing_support::ScopedDataFolder dataFolder{data};
    testing_support::ScopedFixedClock clock{LocalTime(2024, 3, 5, 14, 7, 9), NoTimePasses};
    World world;
    ScreenshotCapture* tool = nullptr;
};

TEST_F(ScreenshotCaptureTest, ChildrenNameThePicturesThenTheTimeDoes) {
    Load(R"({"type": "ScreenshotCapture", "_folderPath": "Screenshots/", "_container": "Shots"})");
    const fs::path folder = data / "Screenshots";
    EXPECT_FALSE(fs::exists(folder)) << "nothing is made before a picture is taken";
    LogCapture log;

    std::vector<Capture::Shot> shots = Press("s");
    ASSERT_EQ(shots.size(), 1u);
    EXPECT_EQ(shots[0].path, (folder / "Start.png").string());
    EXPECT_EQ(shots[0].grow, 1);
    EXPECT_TRUE(fs::is_directory(folder));

    // Both keys draw on the same run of children, so this press gets the second name, not the
    // first again.
    shots = Press("w");
    ASSERT_EQ(shots.size(), 1u);
    EXPECT_EQ(shots[0].path, (folder / "__._escape.png").string()) << "the name stays in the folder";
    EXPECT_EQ(shots[0].grow, 2) << "w takes the screen at twice its size";

    shots = Press("s");
    ASSERT_EQ(shots.size(), 1u);
    EXPECT_EQ(shots[0].path, (folder / "Screenshot_05-03-2024-14-07-09.png").string()) << "past the last child";
    // Only pictures named after a child are counted; the third, named after the time, leaves the
    // counter at 2.
    EXPECT_EQ(tool->PhotoCounter(), 2);

    // Each picture asked for logs exactly one line, its full path.
    EXPECT_EQ(log.Texts(LogLevel::Info), (std::vector<std::string>{(folder / "Start.png").string(),
                                                                    (folder / "__._escape.png").string(),
                                                                    (folder / "Screenshot_05-03-2024-14-07-09.png").string()}));
    EXPECT_TRUE(Press("a").empty()) << "other keys take nothing";
}

TEST_F(ScreenshotCaptureTest, WithoutAContainerTheTimeNamesThePictureInTheDefaultFolder) {
    Load(R"({"type": "ScreenshotCapture"})");
    const std::vector<Capture::Shot> shots = Press("s");
    ASSERT_EQ(shots.size(), 1u);
    // With no folder given, pictures go to Assets/Screenshots under the data folder.
    EXPECT_EQ(shots[0].path, (data / "Assets/Screenshots/Screenshot_05-03-2024-14-07-09.png").string());
}

TEST_F(ScreenshotCaptureTest, WithoutAWindowNothingIsTakenAndNoChildIsUsedUp) {
    Load(R"({"type": "ScreenshotCapture", "_folderPath": "Screenshots/", "_container": "Shots"})");
    // SetUp opened the window, so it has to be closed for this part only.
    Capture::SetWindowOpen(false);
    LogCapture log;
    EXPECT_TRUE(Press("s").empty());
    EXPECT_EQ(log.Texts(LogLevel::Warning),
              (std::vector<std::string>{"A screenshot needs a window: " + (data / "Screenshots/Start.png").string() +
                                        " is not written"}));
    // The name is worked out for the warning but not spent: once there is a window, the next press
    // still gets Start.png.
    EXPECT_EQ(tool->PhotoCounter(), 0);
    Capture::SetWindowOpen(true);
    const std::vector<Capture::Shot> shots = Press("s");
    ASSERT_EQ(shots.size(), 1u);
    EXPECT_EQ(fs::path(shots[0].path).filename(), "Start.png");
}

TEST_F(ScreenshotCaptureTest, AnEarlierPictureOfTheSameNameIsKept) {
    Load(R"({"type": "ScreenshotCapture", "_folderPath": "Screenshots/"})");
    const fs::path folder = data / "Screenshots";
    // The folder must be there first, since an ofstream into a missing folder fails without a word
    // and the clash would never be set up.
    fs::create_directories(folder);
    std::ofstream(folder / "Screenshot_05-03-2024-14-07-09.png") << "taken a moment ago";
    std::ofstream(folder / "Screenshot_05-03-2024-14-07-09_2.png") << "and another";
    const std::vector<Capture::Shot> shots = Press("s");  // in the same second
    ASSERT_EQ(shots.size(), 1u);
    // Counting starts at _2 for the second picture. The plain name and _2 are both taken, so the
    // first free one is _3.
    EXPECT_EQ(shots[0].path, (folder / "Screenshot_05-03-2024-14-07-09_3.png").string());
}

TEST_F(ScreenshotCaptureTest, AFolderThatCannotBeMadeIsOneErrorLine) {
    // No folder can be made beneath an ordinary file, so this makes the failure certain without
    // relying on permissions.
    std::ofstream(data / "Blocked") << "a file where the folder should be";
    Load(R"({"type": "ScreenshotCapture", "_folderPath": "Blocked/Shots"})");
    LogCapture log;
    EXPECT_TRUE(Press("s").empty());
    const std::vector<std::string> errors = log.Texts(LogLevel::Error);
    ASSERT_EQ(errors.size(), 1u);
    // Only the start of the message is compared, which leaves room for further detail after the
    // path.
    EXPECT_NE(errors[0].find("Could not make the screenshot folder " + (data / "Blocked/Shots").string()),
              std::string::npos)
        << errors[0];
}

}  // namespace
