// The test helpers that change what the whole program shares put it back however
// the scope ends: by a failed ASSERT, which returns early, or by an exception.
#include "tests/support/scoped_state.hpp"

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/platform/preferences.hpp"
#include "tests/support/recorder.hpp"

using namespace engine;
using engine::testing::AtomicWriteFault;
using engine::testing::AtomicWriteStep;
using testing_support::ScopedAssetsRoot;
using testing_support::ScopedAtomicWriteFault;
using testing_support::ScopedAudioClips;
using testing_support::ScopedDataFolder;
using testing_support::ScopedEnv;
using testing_support::ScopedFixedClock;
using testing_support::ScopedHaptics;
using testing_support::ScopedLayerNames;
using testing_support::ScopedPublisher;
using testing_support::ScopedScreen;

namespace {

constexpr const char* kProbe = "BOBBIN_SCOPED_STATE_PROBE";
constexpr const char* kLeftEarly = "the scope was left early";

// How a failing test leaves a scope.
enum class Exit { FailedAssert, Exception };
struct LeftEarly {};

// What the state read inside the scope, so a helper that changed nothing cannot pass.
std::string g_seen;

// Notes the state and leaves the enclosing function the way `exit` says.
#define LEAVE_EARLY(exit, read)                                 \
    do {                                                        \
        g_seen = read();                                        \
        if ((exit) == Exit::FailedAssert) FAIL() << kLeftEarly; \
        throw LeftEarly{};                                      \
    } while (false)

std::string AssetsRoot() { return Resources::AssetsRoot().string(); }
std::string DataOverride() { return DataFolder::Override().value_or("<environment>").string(); }
std::string WriteFault() {
    const auto now = engine::testing::CurrentAtomicWriteFault();
    return std::to_string(static_cast<int>(now.step)) + "/" + std::to_string(static_cast<int>(now.fault));
}
std::string Probe() {
    const char* value = std::getenv(kProbe);
    return value ? value : "<unset>";
}
// The hour of the day the epoch began in the local zone, as the C library sees it:
// localtime_r() reads a changed TZ only after tzset().
std::string Zone() {
    const std::time_t epoch = 0;
    std::tm local{};
    ::localtime_r(&epoch, &local);
    return "hour " + std::to_string(local.tm_hour);
}
std::string ScreenShape() {
    return std::to_string(Screen::Width()) + "x" + std::to_string(Screen::Height()) + "@" +
           std::to_string(Screen::DpiScale());
}
std::string LayerNames() {
    std::string names;
    for (int layer = 0; layer < 32; ++layer) names += Layers::LayerToName(layer) + ",";
    return names;
}
std::string WallClock() {
    const auto off = Clock::Now() - std::chrono::system_clock::now();
    return std::chrono::abs(off) < std::chrono::hours(1) ? "real" : "fixed";
}

struct Case {
    const char* name;
    std::string (*read)();
    void (*scope)(Exit);  // holds the helper, changes the state, leaves early
};

const Case kCases[] = {
    {"assets root", AssetsRoot,
     [](Exit exit) {
         ScopedAssetsRoot root("/nowhere/assets");
         LEAVE_EARLY(exit, AssetsRoot);
     }},
    {"data folder", DataOverride,
     [](Exit exit) {
         ScopedDataFolder folder("/nowhere/data");
         LEAVE_EARLY(exit, DataOverride);
     }},
    {"save fault", WriteFault,
     [](Exit exit) {
         ScopedAtomicWriteFault fault(AtomicWriteStep::BeforeRename, AtomicWriteFault::Abort);
         LEAVE_EARLY(exit, WriteFault);
     }},
    {"environment variable", Probe,
     [](Exit exit) {
         ScopedEnv probe(kProbe, "inside");
         LEAVE_EARLY(exit, Probe);
     }},
    {"time zone", Zone,
     [](Exit exit) {
         ScopedEnv zone("TZ", "XYZ-14");  // fourteen hours east of UTC, in the POSIX form that needs no zone files
         LEAVE_EARLY(exit, Zone);
     }},
    {"screen", ScreenShape,
     [](Exit exit) {
         ScopedScreen screen(300, 200, 2.0f);
         LEAVE_EARLY(exit, ScreenShape);
     }},
    {"layer names", LayerNames,
     [](Exit exit) {
         ScopedLayerNames names;
         Layers::SetName(8, "Probe");
         Layers::SetName(0, "");
         LEAVE_EARLY(exit, LayerNames);
     }},
    {"wall clock", WallClock,
     [](Exit exit) {
         ScopedFixedClock clock(std::chrono::system_clock::time_point(std::chrono::seconds(1)), nullptr);
         LEAVE_EARLY(exit, WallClock);
     }},
};

// EXPECT_FATAL_FAILURE takes no local variables: the case to run is handed over here.
const Case* g_case = nullptr;
void RunCaseLeavingByAssert() { g_case->scope(Exit::FailedAssert); }

TEST(ScopedState, EachHelperPutsTheStateBackWhenItsScopeIsLeftEarly) {
    for (const Case& c : kCases) {
        for (Exit exit : {Exit::FailedAssert, Exit::Exception}) {
            SCOPED_TRACE(std::string(c.name) + (exit == Exit::FailedAssert ? ", failed ASSERT" : ", exception"));
            const std::string before = c.read();
            g_seen.clear();
            g_case = &c;
            if (exit == Exit::FailedAssert) EXPECT_FATAL_FAILURE(RunCaseLeavingByAssert(), kLeftEarly);
            else EXPECT_THROW(c.scope(exit), LeftEarly);
            EXPECT_NE(g_seen, before) << "the state changed inside the scope";
            EXPECT_EQ(c.read(), before) << "and is back after it";
        }
    }
}

TEST(ScopedState, AnInnerScopePutsBackTheOuterValueNotTheDefault) {
    const std::filesystem::path outerFolder = testing_support::MakeTempDir();
    ScopedDataFolder outer(outerFolder);
    Preferences::Shared().SetInt("Level", 2);
    ASSERT_TRUE(Preferences::Shared().Save());
    ScopedAtomicWriteFault outerFault(AtomicWriteStep::BeforeRename);
    ScopedEnv outerProbe(kProbe, "outer");
    EXPECT_THROW(
        {
            ScopedDataFolder inner(testing_support::MakeTempDir());
            ScopedAtomicWriteFault innerFault(AtomicWriteStep::AfterFsync);
            ScopedEnv innerProbe(kProbe, std::nullopt);
            Preferences::Shared().SetInt("Level", 9);
            EXPECT_EQ(Probe(), "<unset>");
            throw LeftEarly{};
        },
        LeftEarly);

    EXPECT_EQ(DataFolder::Override(), outerFolder);
    EXPECT_EQ(Preferences::Shared().GetInt("Level"), 2) << "the outer folder's store, read again from its file";
    EXPECT_EQ(engine::testing::CurrentAtomicWriteFault().step, AtomicWriteStep::BeforeRename);
    EXPECT_EQ(Probe(), "outer");
}

// Inside the scope: every service started, used and given the test's own things.
void UseTheServicesThenFail() {
    ScopedPublisher publisher;
    ScopedHaptics haptics;
    ScopedAudioClips clips;
    g_seen = Haptics::Enabled() ? "haptics on" : "haptics off";
    Publisher::Initialize();
    Publisher::AddReadyListener([] {});
    Publisher::Tick();
    Publisher::LevelStarted(1);
    Haptics::PlayLight();
    AudioClips::Register("Probe", std::make_shared<const AudioClip>("Probe", std::vector<float>(10, 0.1f)));
    AudioClips::SetMaker([](std::string_view name) {
        return std::make_shared<const AudioClip>(std::string(name), std::vector<float>(10, 0.1f));
    });
    ASSERT_TRUE(Publisher::IsReady() && !Haptics::Impacts().empty() && AudioClips::Find("Made")) << "all in use";
    FAIL() << kLeftEarly;
}

TEST(ScopedState, TheSharedServicesAreLeftFreshWithTheHapticsSwitchAsItWas) {
    ScopedDataFolder data(testing_support::MakeTempDir());  // the event log goes here, not into the player's folder
    ScopedHaptics outer;
    Haptics::SetEnabled(false);

    EXPECT_FATAL_FAILURE(UseTheServicesThenFail(), kLeftEarly);

    EXPECT_EQ(g_seen, "haptics on") << "haptics start the scope on";
    EXPECT_FALSE(Publisher::IsReady());
    EXPECT_TRUE(Publisher::Events().empty());
    EXPECT_TRUE(Haptics::Impacts().empty());
    EXPECT_FALSE(Haptics::Enabled()) << "the switch as it was before the scope";
    EXPECT_EQ(AudioClips::Find("Probe"), nullptr);
    EXPECT_EQ(AudioClips::Find("Other"), nullptr) << "the maker is gone too";
}

}  // namespace
