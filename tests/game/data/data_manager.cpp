// The player data manager: one load per run, whole-record saves on request and
// on pause/quit, coin arithmetic, damaged files and failed writes, and a save
// file that stays whole however the app is killed.
#include "game/data/data_manager.hpp"

#include <climits>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <random>
#include <string>
#include <cstdlib>

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include "engine/core/log.hpp"
#include "engine/data/scene_file.hpp"
#include "engine/platform/file_io.hpp"
#include "engine/platform/save_hold.hpp"
#include "game/data/data_components.hpp"
#include "game/data/nrbf_codec.hpp"
#include "game/data/save_load_manager.hpp"
#include "tests/game/data/data_test_support.hpp"
#include "tests/support/scoped_state.hpp"

using namespace engine;
using namespace Halvane::Scripts::Managers;
using data_test::Describe;
namespace fs = std::filesystem;

#if defined(__SANITIZE_ADDRESS__)
// Declared by hand for builds with the address checker, whose runtime supplies the function. In
// other builds neither this declaration nor the call exists.
extern "C" void __sanitizer_purge_allocator();
#endif

namespace {

// Gives memory that was freed but is still held (the address checker keeps freed blocks
// in quarantine) back to the system.
void ReleaseFreedMemory() {
#if defined(__SANITIZE_ADDRESS__)
    __sanitizer_purge_allocator();
#endif
}

// The high score and day count are fixed and unlike the type's defaults, so a field that gets lost
// between saving and loading shows up in a comparison.
GameData Record(int level, int coins, std::optional<std::string> lastLogin = std::nullopt) {
    GameData record;
    record.Level = level;
    record.Coins = coins;
    record.HighScore = 900;
    record.DayCount = 6;
    record.LastLogin = std::move(lastLogin);
    return record;
}

// What the manager holds, as a record, to compare in one go.
GameData Held(const DataManager& m) {
    // The record's first field isn't copied, as the manager's values don't include it. It keeps
    // its default, the leading 2 in the records that tests write out in full.
    GameData record;
    record.Level = m.Level;
    record.Coins = m.Coins;
    record.HighScore = m.HighScore;
    record.DayCount = m.DayCount;
    record.LastLogin = m.LastLogin;
    return record;
}

// Empty both for a missing file and for one that can't be decoded. A test that must tell the two
// apart checks that the file exists.
std::optional<GameData> FileRecord(const fs::path& file) {
    if (!fs::exists(file)) return std::nullopt;
    return DecodeGameData(data_test::ReadBytes(file)).data;
}

// The data folder in memory-backed storage (/dev/shm) for one test, when there is one.
class MemoryFolder {
public:
    MemoryFolder() {
        // mkdtemp replaces the X's inside this string, so after the call it holds the real folder
        // name. If there is no writable /dev/shm, or the call fails, _path stays empty, no
        // override is set, and the test uses the fixture's folder.
        std::string pattern = "/dev/shm/bobbin-test-XXXXXX";
        if (::access("/dev/shm", W_OK) == 0 && ::mkdtemp(pattern.data())) {
            _path = pattern;
            _override.emplace(_path);
        }
    }
    ~MemoryFolder() {
        if (_path.empty()) return;
        // With an error code remove_all reports a failure instead of throwing, which in a
        // destructor would end the program.
        std::error_code ec;
        fs::remove_all(_path, ec);
    }
    // A copy would delete the same folder a second time, possibly while the first is still in use.
    MemoryFolder(const MemoryFolder&) = delete;
    MemoryFolder& operator=(const MemoryFolder&) = delete;

private:
    fs::path _path;
    // Filled only when the folder was made. As a member it is undone after the destructor's body,
    // so the folder is removed first and the former data folder comes back afterwards.
    std::optional<testing_support::ScopedDataFolder> _override;
};

// The level in the file, or -1 when there is no whole record.
int FileLevel(const fs::path& file) {
    std::optional<GameData> record = FileRecord(file);
    return record ? record->Level : -1;
}

class DataManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        RegisterDataComponents();
        NewRun();
    }
    void TearDown() override { run.reset(); }

    // Ends the current run (its world and everything in it) and starts the app again.
    void NewRun() {
        run.reset();
        run.emplace();
        run->SetSceneLoader([](World& w, const std::string& path) { return LoadSceneFile(w, path); });
    }
    void LoadScene(const std::string& json) {
        ASSERT_TRUE(run->LoadMainScene(scenes.Write(json)));
    }
    void Frame(int count = 1) {
        for (int i = 0; i < count; ++i) run->Step(1.0f / 60.0f);
    }
    // The run's manager on an object of its own, as the main scene holds it (asked for
    // with none in the scene, the accessor makes one and warns).
    DataManager* SceneManager() { return run->CreateObject("DataManager")->AddComponent<DataManager>(); }
    void SaveFile(const GameData& record, const std::string& name = "RV.dat") {
        ASSERT_TRUE(SaveLoadManager::Save(record, name, "/GD"));
    }

    data_test::TempDataFolder data;  // outlives the world
    data_test::SceneFiles scenes;
    testing_support::ScopedAtomicWriteFault keepFault;  // a test's fault goes with it
    // Declared last and so destroyed first: the world ends while the folders and the fault setting
    // are still there.
    std::optional<World> run;
};

TEST_F(DataManagerTest, AFirstStartWithoutAFileHasTheNewPlayerValuesAndCreatesNothing) {
    LogCapture log;
    DataManager* m = SceneManager();
    ASSERT_EQ(DataManager::Instance(), m);
    EXPECT_TRUE(Held(*m) == (GameData{2, 1, 0, 0, 0, std::nullopt})) << Describe(Held(*m));
    EXPECT_TRUE(m->Loaded());
    EXPECT_FALSE(fs::exists(data.SaveFolder())) << "nothing is written until the first save";
    EXPECT_TRUE(log.Lines().empty());

    m->SaveData();
    EXPECT_TRUE(FileRecord(data.SaveFile()) == GameData{}) << "saving before any change writes the defaults";
}

class DataManagerRoundTripTest : public DataManagerTest, public ::testing::WithParamInterface<GameData> {};

TEST_P(DataManagerRoundTripTest, WhatOneRunSavesTheNextRunLoads) {
    const GameData& saved = GetParam();
    DataManager* m = DataManager::Instance();
    m->Level = saved.Level;
    m->Coins = saved.Coins;
    m->HighScore = saved.HighScore;
    m->DayCount = saved.DayCount;
    m->LastLogin = saved.LastLogin;
    m->SaveData();

    // Destroys the first manager, so m must not be used from here on.
    NewRun();
    DataManager* next = DataManager::Instance();
    ASSERT_NE(next, nullptr);
    EXPECT_TRUE(Held(*next) == saved) << Describe(Held(*next)) << " != " << Describe(saved);
    EXPECT_TRUE(next->Loaded());
}

// The coins include a negative balance and both ends of the 32-bit range. A last login that is
// absent and one that is an empty text are different records and must stay different in the file.
INSTANTIATE_TEST_SUITE_P(Records, DataManagerRoundTripTest,
                         ::testing::Values(Record(8, -120, std::string("31.01.2025 18:04:05")),
                                           Record(1, 0, std::nullopt), Record(250, INT_MAX, std::string()),
                                           Record(3, INT_MIN, std::string("02.02.2025 00:00:01"))));

TEST_F(DataManagerTest, AStoredLevelZeroLoadsAsLevelOne) {
    SaveFile(Record(0, 33, std::string("x")));
    DataManager* m = DataManager::Instance();
    EXPECT_EQ(m->Level, 1);
    EXPECT_EQ(m->Coins, 33) << "the rest of the record still loads";
}

struct StoredLevel {
    std::int32_t stored;
    std::int32_t played;
    bool warned;
};

TEST_F(DataManagerTest, ALevelOutOfRangeIsBroughtInWithOneWarning) {
    const StoredLevel cases[] = {
        {7, 7, false},           {1, 1, false},       {0, 1, false},
        {-5, 1, true},           {INT_MIN, 1, true},  {DataManager::kMaxLevel, DataManager::kMaxLevel, false},
        {DataManager::kMaxLevel + 1, DataManager::kMaxLevel, true}, {INT_MAX, DataManager::kMaxLevel, true},
    };
    for (const StoredLevel& c : cases) {
        SCOPED_TRACE("stored level " + std::to_string(c.stored));
        NewRun();
        SaveFile(Record(c.stored, 12));
        LogCapture log;
        DataManager* m = SceneManager();
        EXPECT_EQ(m->Level, c.played);
        EXPECT_EQ(m->Coins, 12) << "the rest of the record still loads";
        ASSERT_EQ(log.Texts(LogLevel::Warning).size(), c.warned ? 1u : 0u);
        if (c.warned) {
            EXPECT_EQ(log.Texts(LogLevel::Warning)[0], "The player's level " + std::to_string(c.stored) +
                                                           " is out of range; playing level " + std::to_string(c.played));
        }
    }
}

TEST_F(DataManagerTest, TheLevelAfterTheLastStaysTheLast) {
    EXPECT_EQ(DataManager::LevelAfter(1), 2);
    EXPECT_EQ(DataManager::LevelAfter(DataManager::kMaxLevel - 1), DataManager::kMaxLevel);
    EXPECT_EQ(DataManager::LevelAfter(DataManager::kMaxLevel), DataManager::kMaxLevel);
}

TEST_F(DataManagerTest, LoadDataRunsOncePerInstance) {
    SaveFile(Record(4, 40));
    DataManager* m = DataManager::Instance();
    ASSERT_EQ(m->Level, 4);
    m->Coins = 41;  // in memory only

    // A second read would replace level 4 and 41 coins with 9 and 90, and the player would lose
    // what wasn't saved yet.
    SaveFile(Record(9, 90));  // the file changes under the running game
    m->LoadData();
    EXPECT_EQ(m->Level, 4);
    EXPECT_EQ(m->Coins, 41) << "in-memory values are authoritative after the first load";
}

TEST_F(DataManagerTest, WithoutTheLoadOnCreationTheFirstExplicitLoadReadsTheFile) {
    SaveFile(Record(6, 60));
    // The scene turns off the load on creation. Until LoadData() is called, the manager holds the
    // default level 1 although the file says 6.
    LoadScene(R"({"objects": [{"name": "Data", "components": [{"type": "DataManager", "_getSavedDataOnAwake": false}]}]})");
    DataManager* m = DataManager::Instance();
    EXPECT_FALSE(m->Loaded());
    EXPECT_EQ(m->Level, 1);
    m->LoadData();
    EXPECT_TRUE(m->Loaded());
    EXPECT_EQ(m->Level, 6);
}

TEST_F(DataManagerTest, SceneValuesAreTheStartUntilAFileIsLoadedOverThem) {
    const std::string scene = R"({"objects": [{"name": "Data", "components": [{"type": "DataManager",
        "Coins": 50, "Level": 3, "DayCount": 2, "LastLogin": "scene login"}]}]})";
    LoadScene(scene);
    DataManager* m = DataManager::Instance();
    EXPECT_TRUE(Held(*m) == (GameData{2, 3, 50, 0, 2, std::string("scene login")})) << Describe(Held(*m));
    m->Level = 7;
    // Saves the whole record, the scene's 50 coins included. In the next run the file's level 7
    // therefore wins over the scene's 3, and the coins are the same from either source.
    m->SaveData();

    NewRun();
    LoadScene(scene);
    EXPECT_EQ(DataManager::Instance()->Level, 7);
    EXPECT_EQ(DataManager::Instance()->Coins, 50);
}

TEST_F(DataManagerTest, AnotherFileNameFromTheSceneIsTheFileUsed) {
    // The second run needs the same scene: the name of the file isn't stored anywhere else, and a
    // manager without it would look for RV.dat.
    const std::string scene =
        R"({"objects": [{"name": "Data", "components": [{"type": "DataManager", "_fileName": "Other.dat"}]}]})";
    LoadScene(scene);
    DataManager::Instance()->Level = 12;
    DataManager::Instance()->SaveData();
    EXPECT_TRUE(fs::exists(data.SaveFile("Other.dat")));
    EXPECT_FALSE(fs::exists(data.SaveFile("RV.dat")));

    NewRun();
    LoadScene(scene);
    EXPECT_EQ(DataManager::Instance()->Level, 12);
}

struct CoinCase {
    const char* what;
    // A plain function pointer, so the operations in the table must be lambdas that capture
    // nothing.
    void (*op)(DataManager&);
    std::int32_t start;
    std::int32_t expected;
    // Whether the file must hold the new balance afterwards, or still the starting one.
    bool saves;
};

class DataManagerCoinTest : public DataManagerTest, public ::testing::WithParamInterface<CoinCase> {};

TEST_P(DataManagerCoinTest, ChangesCoinsAndSavesOnlyWhenAsked) {
    const CoinCase& c = GetParam();
    LoadScene(R"({"objects": [{"name": "Data", "components": [{"type": "DataManager", "_initialCoins": 40}]}]})");
    DataManager* m = DataManager::Instance();
    m->Coins = c.start;
    // Puts the starting balance in the file. An operation that doesn't save must leave exactly
    // this value there, and without this save there would be no file to compare with.
    m->SaveData();

    c.op(*m);
    EXPECT_EQ(m->Coins, c.expected);
    std::optional<GameData> file = FileRecord(data.SaveFile());
    ASSERT_TRUE(file);
    EXPECT_EQ(file->Coins, c.saves ? c.expected : c.start);
}

// Removing isn't limited by the balance: 100 - 300 gives -200, and adding -5 to 3 gives -2. At the
// ends of the range the value wraps around: INT_MAX + 1 becomes INT_MIN. A reset goes to the
// scene's 40, not to zero. The last argument turns each case's text into its test name, so the
// texts must be unique and made of letters and digits.
INSTANTIATE_TEST_SUITE_P(
    Operations, DataManagerCoinTest,
    ::testing::Values(
        CoinCase{"AddKept", [](DataManager& m) { m.AddCoins(25, false); }, 100, 125, false},
        CoinCase{"AddSaved", [](DataManager& m) { m.AddCoins(25, true); }, 100, 125, true},
        CoinCase{"RemovePastTheBalance", [](DataManager& m) { m.RemoveCoins(300, false); }, 100, -200, false},
        CoinCase{"RemovePastTheBalanceSaved", [](DataManager& m) { m.RemoveCoins(300, true); }, 100, -200, true},
        CoinCase{"AddANegativeAmount", [](DataManager& m) { m.AddCoins(-5, true); }, 3, -2, true},
        CoinCase{"ResetKept", [](DataManager& m) { m.ResetCoins(false); }, 100, 40, false},
        CoinCase{"ResetSaved", [](DataManager& m) { m.ResetCoins(true); }, -7, 40, true},
        CoinCase{"AddWrapsLikeA32BitCounter", [](DataManager& m) { m.AddCoins(1, false); }, INT_MAX, INT_MIN, false},
        CoinCase{"RemoveWrapsLikeA32BitCounter", [](DataManager& m) { m.RemoveCoins(1, true); }, INT_MIN, INT_MAX,
                 true}),
    [](const ::testing::TestParamInfo<CoinCase>& info) { return std::string(info.param.what); });

TEST_F(DataManagerTest, ADamagedFileGivesTheDefaultsOneWarningAndABadCopy) {
    data_test::Bytes damaged = EncodeGameData(Record(15, 777, std::string("lost?")));
    // Only the end is cut off, so the start of the record still looks right. Level 15 and 777
    // coins must not get in all the same: the manager keeps the scene's 5 coins and level 1.
    damaged.resize(damaged.size() - 3);
    data_test::WriteBytes(data.SaveFile(), damaged);

    LogCapture log;
    LoadScene(R"({"objects": [{"name": "Data", "components": [{"type": "DataManager", "Coins": 5}]}]})");
    DataManager* m = DataManager::Instance();
    EXPECT_TRUE(Held(*m) == (GameData{2, 1, 5, 0, 0, std::nullopt})) << "no half of each: " << Describe(Held(*m));
    EXPECT_TRUE(m->Loaded());
    EXPECT_EQ(log.Texts(LogLevel::Warning).size(), 1u);
    EXPECT_TRUE(log.Texts(LogLevel::Info).empty());
    EXPECT_TRUE(log.Texts(LogLevel::Error).empty());
    // The copy has to match byte for byte, because the next save puts a new record in the file's
    // place.
    EXPECT_EQ(data_test::ReadBytes(data.SaveFile("RV.dat.bad")), damaged);

    m->Level = 2;
    m->SaveData();
    EXPECT_EQ(FileLevel(data.SaveFile()), 2);
    EXPECT_EQ(data_test::ReadBytes(data.SaveFile("RV.dat.bad")), damaged) << "the player's old bytes stay";
}

TEST_F(DataManagerTest, AFailedSaveIsLoggedAndTheOldFileStaysWhole) {
    SaveFile(Record(3, 30));
    DataManager* m = DataManager::Instance();
    m->Level = 4;
    // Stops the write just before the new file takes the old one's name. At that point the old
    // record is still in place, so level 3 must be readable after the failed save.
    engine::testing::SetAtomicWriteFault(engine::testing::AtomicWriteStep::BeforeRename);
    LogCapture log;
    m->SaveData();
    ASSERT_EQ(log.Texts(LogLevel::Error).size(), 1u);
    EXPECT_NE(log.Texts(LogLevel::Error)[0].find(data.SaveFile().string()), std::string::npos);
    EXPECT_TRUE(FileRecord(data.SaveFile()) == Record(3, 30));
    EXPECT_EQ(m->Level, 4) << "the game goes on with its values";

    // The next save is meant to succeed within this same test, so the fault can't be left for the
    // fixture to remove.
    engine::testing::ClearAtomicWriteFault();
    m->SaveData();
    EXPECT_EQ(FileLevel(data.SaveFile()), 4) << "the next save gets through";
}

// Saves in a frame (a held scope): the record is written once, when the frame ends, with the
// values of its last save.
TEST_F(DataManagerTest, SavesInAFrameWriteTheRecordOnceWithTheLastValues) {
    SaveFile(Record(3, 30));
    DataManager* m = DataManager::Instance();
    {
        const engine::SaveHold frame;
        m->Level = 4;
        m->SaveData();
        m->Coins = 45;
        m->SaveData();
        m->Coins = 99;  // changed after the last save: not in it
        EXPECT_TRUE(FileRecord(data.SaveFile()) == Record(3, 30)) << "written before the frame ended";
    }
    EXPECT_EQ(FileLevel(data.SaveFile()), 4);
    EXPECT_TRUE(FileRecord(data.SaveFile()) == Record(4, 45));
}

TEST_F(DataManagerTest, AnUnwritableSaveFolderIsReportedOnEachSave) {
    // A file in the folder's place makes saving fail for any user. Taking away write permission
    // wouldn't stop a test that runs as root.
    data_test::WriteBytes(data.SaveFolder(), data_test::Bytes{'x'});  // a regular file where GD should be
    DataManager* m = DataManager::Instance();
    LogCapture log;
    m->SaveData();
    run->SendApplicationPause(true);
    // One error for the direct save and one for the save on pause: a failure isn't kept quiet
    // because it was reported before.
    EXPECT_EQ(log.Texts(LogLevel::Error).size(), 2u);
    for (const std::string& line : log.Texts(LogLevel::Error))
        EXPECT_NE(line.find(data.SaveFile().string()), std::string::npos) << line;
}

TEST_F(DataManagerTest, GoingToTheBackgroundAndQuittingSaveAndComingBackDoesNot) {
    DataManager* m = DataManager::Instance();
    Frame();
    m->Level = 3;
    // False means coming back. If the manager reloaded here, level 3, which isn't in any file yet,
    // would be lost.
    run->SendApplicationPause(false);
    EXPECT_FALSE(fs::exists(data.SaveFile())) << "coming back neither saves nor reloads";
    EXPECT_EQ(m->Level, 3);

    run->SendApplicationPause(true);
    EXPECT_EQ(FileLevel(data.SaveFile()), 3);

    m->Level = 4;
    m->Coins = -1;
    // The values changed since the pause, so level 4 and -1 coins can reach the file only through
    // a save on quitting.
    run->SendApplicationQuit();
    std::optional<GameData> file = FileRecord(data.SaveFile());
    ASSERT_TRUE(file);
    EXPECT_EQ(file->Level, 4);
    EXPECT_EQ(file->Coins, -1);
}

TEST_F(DataManagerTest, TheReloadedScenesCopyLoadsIntoItselfAndNeverSavesForThePlayer) {
    LoadScene(R"({"objects": [{"name": "Data", "components": [{"type": "DataManager"}]}]})");
    DataManager* m = DataManager::Instance();
    m->Level = 2;
    m->SaveData();
    // The two levels now tell who did what: 2 is in the file and 5 only in the instance's memory.
    m->Level = 5;  // not saved yet

    run->ReloadMainScene();
    Frame();
    std::vector<DataManager*> managers = run->FindObjectsOfType<DataManager>();
    ASSERT_EQ(managers.size(), 2u);
    // The order in which the search returns the two isn't relied on; the copy is the one that
    // isn't the instance.
    DataManager* copy = managers[0] == m ? managers[1] : managers[0];
    EXPECT_TRUE(copy->Loaded());
    EXPECT_EQ(copy->Level, 2) << "the copy's one-time load went into the copy";
    EXPECT_EQ(m->Level, 5) << "and not into the instance";

    // Both managers receive the pause. If the copy saved as well, its level 2 could overwrite the
    // player's 5.
    run->SendApplicationPause(true);  // while the copy still lives
    EXPECT_EQ(FileLevel(data.SaveFile()), 5);
    run->SendApplicationQuit();
    EXPECT_EQ(FileLevel(data.SaveFile()), 5);

    // The copy outlasts the first frame after the reload and is gone after this one, leaving the
    // surviving instance as the only manager.
    Frame();
    EXPECT_EQ(run->FindObjectsOfType<DataManager>().size(), 1u);
    EXPECT_EQ(DataManager::Instance(), m);
}

// Kills and reaps the saver processes still around when a test ends, however it ends.
struct Savers {
    std::vector<pid_t> pids;
    // Runs also when a failed ASSERT leaves the test early. Killing a child that has already died
    // does no harm: until it is reaped, its process number can't go to another process. The wait
    // then removes it from the system's table.
    ~Savers() {
        for (pid_t pid : pids) {
            ::kill(pid, SIGKILL);
            ::waitpid(pid, nullptr, 0);
        }
    }
};

// A phone app can be killed at any instant, also in the middle of a save. A child
// process saves in a loop and is killed at random moments; each time the file must
// hold one whole record, old or new.
TEST_F(DataManagerTest, KilledWhileSavingTheFileAlwaysHoldsAWholeRecord) {
    // A killed process loses nothing the kernel already has, so syncing to the disk plays
    // no part here: memory-backed storage, where available, lets many saves fit between kills.
    MemoryFolder memory;
    ReleaseFreedMemory();  // a fork copies the page tables of all memory held: hold little
    DataManager* m = DataManager::Instance();
    m->Coins = 1234;
    m->LastLogin = "31.01.2025 18:04:05";
    m->SaveData();
    const fs::path file = fs::path(SaveLoadManager::DetermineSavePath("/GD")) / "RV.dat";

    std::mt19937 random(20250131);
    std::uniform_int_distribution<int> pause_us(0, 3000);
    Savers killed;
    int changed = 0;
    std::int32_t lastLevel = m->Level;
    for (int kill_number = 0; kill_number < 200; ++kill_number) {
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            for (std::int32_t level = 2; level < 100'000'000; ++level) {
                m->Level = level;
                m->SaveData();
            }
            ::_exit(0);
        }
        ::usleep(static_cast<useconds_t>(pause_us(random)));
        killed.pids.push_back(child);
        ASSERT_EQ(::kill(child, SIGKILL), 0);

        // Read at once, while the kill may still be landing: a rename is atomic, so at no
        // moment may the file be anything but one whole record. (Reaping the children at
        // the end lets their teardown overlap the next ones.)
        std::string error;
        std::optional<std::vector<std::byte>> bytes = ReadFileBytes(file, engine::DataFileLimits(kMaxSaveFileBytes), &error);
        ASSERT_TRUE(bytes) << "after kill " << kill_number << ": " << error;
        DecodeResult decoded = DecodeGameData(
            std::span<const std::uint8_t>(reinterpret_cast<const std::uint8_t*>(bytes->data()), bytes->size()));
        ASSERT_TRUE(decoded.data) << "after kill " << kill_number << ": " << decoded.error;
        EXPECT_EQ(decoded.data->Coins, 1234);
        EXPECT_EQ(decoded.data->LastLogin, std::optional<std::string>("31.01.2025 18:04:05"));
        EXPECT_GE(decoded.data->Level, 1);
        if (decoded.data->Level != lastLevel) ++changed;
        lastLevel = decoded.data->Level;
    }
    for (pid_t child : killed.pids) {
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "a saver ended on its own";
    }
    killed.pids.clear();
    EXPECT_GT(changed, 0) << "the children got saves through, so the kills fell among saves";

    // With every saver gone: one whole record, loaded without a complaint.
    LogCapture log;
    std::optional<GameData> last = SaveLoadManager::Load("RV.dat", "/GD");
    ASSERT_TRUE(last);
    EXPECT_EQ(last->Coins, 1234);
    EXPECT_TRUE(log.Lines().empty());
}

}  // namespace
