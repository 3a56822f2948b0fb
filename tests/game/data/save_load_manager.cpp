// The save-file helper: where files live, a whole record in and out, damaged
// files kept aside, failed writes reported with the old file whole, deletes.
#include "game/data/save_load_manager.hpp"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/log.hpp"
#include "engine/platform/file_io.hpp"
#include "game/data/nrbf_codec.hpp"
#include "tests/game/data/data_test_support.hpp"
#include "tests/support/scoped_state.hpp"
#include "tests/support/param_names.hpp"

using namespace engine;
using namespace Halvane::Scripts::Managers;
using data_test::Bytes;
using data_test::Describe;
namespace fs = std::filesystem;

namespace {

// Checks SaveLoadManager against a real folder on disk, comparing raw bytes as well as loaded
// records. Each test gets its own temporary data folder, and EncodeGameData gives the bytes a good
// file must hold. Broken files are made by altering or replacing such bytes, then loaded to see
// what is returned, logged and kept beside the original. Log captures are opened after the setup,
// so that their line counts cover just the calls under test. The deletion tests come last and look
// at what must survive as well as what must go.
GameData Record(int level, int coins, std::optional<std::string> lastLogin) {
    GameData record;
    record.Level = level;
    record.Coins = coins;
    // The same in each record built here, so records differ by level, coins and login alone.
    record.HighScore = 77;
    record.DayCount = 4;
    record.LastLogin = std::move(lastLogin);
    return record;
}

class SaveLoadManagerTest : public ::testing::Test {
protected:
    // Runs even when an ASSERT ends the test early, so a write fault left armed can't fail the
    // saves of the next test.
    void TearDown() override { engine::testing::ClearAtomicWriteFault(); }
    data_test::TempDataFolder data;
};

TEST_F(SaveLoadManagerTest, TheSavePathIsTheDataFolderThenTheFolderNameThenASlash) {
    EXPECT_EQ(SaveLoadManager::DetermineSavePath("/GD"), data.Path().string() + "/GD/");
}

struct RoundTrip {
    const char* what;
    GameData record;
};

class SaveLoadRoundTripTest : public SaveLoadManagerTest, public ::testing::WithParamInterface<RoundTrip> {};

TEST_P(SaveLoadRoundTripTest, WhatIsSavedLoadsBackUnchanged) {
    const GameData& record = GetParam().record;
    // Save has to create the folder itself, so the test first makes sure that it isn't there.
    ASSERT_FALSE(fs::exists(data.SaveFolder()));
    engine::LogCapture log;
    ASSERT_TRUE(SaveLoadManager::Save(record, "RV.dat", "/GD"));
    EXPECT_TRUE(log.Lines().empty());
    // Comparing with a second encoding works only while the encoder gives the same bytes for the
    // same record.
    EXPECT_EQ(data_test::ReadBytes(data.SaveFile()), EncodeGameData(record)) << "one MS-NRBF record, nothing else";

    std::optional<GameData> loaded = SaveLoadManager::Load("RV.dat", "/GD");
    // Must stop the test on failure, since the next line dereferences the optional.
    ASSERT_TRUE(loaded);
    EXPECT_TRUE(*loaded == record) << Describe(*loaded) << " != " << Describe(record);
}

// A missing login and an empty one are separate rows because they must not turn into each other.
// The coin values reach both ends of a 32-bit int; the lowest is written as a subtraction because
// 2147483648 alone doesn't fit an int. The last login is "été" in UTF-8, where the t, not being a
// hex digit, ends the escape before it.
INSTANTIATE_TEST_SUITE_P(
    Records, SaveLoadRoundTripTest,
    ::testing::Values(RoundTrip{"new player", GameData{}},
                      RoundTrip{"negative coins, no login", Record(9, -350, std::nullopt)},
                      RoundTrip{"empty login text", Record(2, 0, std::string())},
                      RoundTrip{"calendar login", Record(31, 2147483647, std::string("31.01.2025 18:04:05"))},
                      RoundTrip{"non-ASCII login", Record(1, -2147483647 - 1, std::string("\xC3\xA9t\xC3\xA9"))}),
    testing_support::NamedByWhat());

TEST_F(SaveLoadManagerTest, AMissingFolderOrFileLoadsAsNoneQuietly) {
    engine::LogCapture log;
    EXPECT_FALSE(SaveLoadManager::Load("RV.dat", "/GD"));
    // With the folder now present, the second load gets as far as looking for the file.
    fs::create_directories(data.SaveFolder());
    EXPECT_FALSE(SaveLoadManager::Load("RV.dat", "/GD"));
    EXPECT_TRUE(log.Lines().empty());
    EXPECT_TRUE(fs::is_empty(data.SaveFolder())) << "loading never creates anything";
}

TEST_F(SaveLoadManagerTest, SavingReplacesTheWholeFile) {
    // The first record is the longer one, so a save that overwrote in place without cutting the
    // file would leave a tail of old text.
    ASSERT_TRUE(SaveLoadManager::Save(Record(3, 10, std::string("a much longer last login text than later")), "RV.dat", "/GD"));
    ASSERT_TRUE(SaveLoadManager::Save(Record(4, 11, std::nullopt), "RV.dat", "/GD"));
    EXPECT_EQ(data_test::ReadBytes(data.SaveFile()), EncodeGameData(Record(4, 11, std::nullopt)));
}

struct Damage {
    const char* what;
    // A function rather than the bytes, so that the encoder runs inside the test and not while the
    // table is being registered.
    Bytes (*make)();
};

// The good stream the damages start from. Its level 12 and 500 coins are checked again by the
// stray bytes test, so change them together.
Bytes Whole() { return EncodeGameData(Record(12, 500, std::string("01.02.2025 09:00:00"))); }

Bytes Truncated() {
    Bytes b = Whole();
    b.resize(b.size() - 1);  // the message end is missing
    return b;
}
Bytes CutInHalf() {
    Bytes b = Whole();
    b.resize(b.size() / 2);
    return b;
}
Bytes WrongClass() {
    Bytes b = Whole();
    const std::string name = "GameData";
    // Relies on the class name standing in the stream as plain one-byte text. Changing a letter
    // without changing the length leaves the rest of the stream well formed, so the type name is
    // what the loader has to object to.
    auto at = std::search(b.begin(), b.end(), name.begin(), name.end());
    *(at + 7) = 'X';  // "Halvane.Scripts.Managers.GameDatX": same length, another type
    return b;
}
Bytes Garbage() {
    Bytes b;
    // A fixed pattern, so a failure can be repeated. The cast wraps at 256: i = 7 gives 270,
    // stored as 14.
    for (int i = 0; i < 64; ++i) b.push_back(static_cast<std::uint8_t>(i * 37 + 11));
    return b;
}
// A file of no bytes counts as damage and is warned about, unlike a missing file, which loads as
// none quietly.
Bytes Empty() { return {}; }

class DamagedSaveTest : public SaveLoadManagerTest, public ::testing::WithParamInterface<Damage> {};

TEST_P(DamagedSaveTest, LoadsAsNoneWithOneWarningAndKeepsTheOldBytesAside) {
    const Bytes damaged = GetParam().make();
    data_test::WriteBytes(data.SaveFile(), damaged);
    engine::LogCapture log;

    EXPECT_FALSE(SaveLoadManager::Load("RV.dat", "/GD"));
    // The count is asserted because the lines below index the first warning.
    ASSERT_EQ(log.Texts(LogLevel::Warning).size(), 1u);
    EXPECT_EQ(log.Lines().size(), 1u) << "one line, nothing more";
    EXPECT_NE(log.Texts(LogLevel::Warning)[0].find(data.SaveFile().string()), std::string::npos)
        << "the warning names the file: " << log.Texts(LogLevel::Warning)[0];
    // The file is moved, not copied: its old name must be free again for the next save.
    EXPECT_FALSE(fs::exists(data.SaveFile()));
    EXPECT_EQ(data_test::ReadBytes(data.SaveFile("RV.dat.bad")), damaged);

    // The next save can't touch what the player had.
    ASSERT_TRUE(SaveLoadManager::Save(GameData{}, "RV.dat", "/GD"));
    EXPECT_EQ(data_test::ReadBytes(data.SaveFile("RV.dat.bad")), damaged);
    // Drops the earlier warning, so the check below covers the load of the good file alone.
    log.Clear();
    EXPECT_TRUE(SaveLoadManager::Load("RV.dat", "/GD"));
    EXPECT_TRUE(log.Lines().empty());
}

// These names are already valid test names, letters only, so they are used as they are.
INSTANTIATE_TEST_SUITE_P(Damages, DamagedSaveTest,
                         ::testing::Values(Damage{"Truncated", Truncated}, Damage{"CutInHalf", CutInHalf},
                                           Damage{"WrongClass", WrongClass}, Damage{"Garbage", Garbage},
                                           Damage{"Empty", Empty}),
                         [](const ::testing::TestParamInfo<Damage>& info) { return std::string(info.param.what); });

TEST_F(SaveLoadManagerTest, ARecordFollowedByStrayBytesLoadsAndStaysWhereItIs) {
    Bytes stream = Whole();
    stream.insert(stream.end(), {0x00, 0x0B, 0xFF});
    data_test::WriteBytes(data.SaveFile(), stream);
    engine::LogCapture log;
    std::optional<GameData> loaded = SaveLoadManager::Load("RV.dat", "/GD");
    ASSERT_TRUE(loaded);
    EXPECT_EQ(loaded->Level, 12);
    EXPECT_EQ(loaded->Coins, 500);
    // Stray bytes after a complete record are no damage: the one line logged has another level
    // than Warning, and no copy is put aside.
    EXPECT_TRUE(log.Texts(LogLevel::Warning).empty());
    EXPECT_EQ(log.Lines().size(), 1u) << "one line about the bytes left unread";
    EXPECT_EQ(data_test::ReadBytes(data.SaveFile()), stream) << "the file is not moved aside";
    EXPECT_FALSE(fs::exists(data.SaveFile("RV.dat.bad")));
}

// Damaged file number i (0-based) of a run of them: each one different.
Bytes NthDamage(int i) {
    Bytes b = Garbage();
    // The last byte alone tells the copies apart, so i has to stay below 256.
    b.push_back(static_cast<std::uint8_t>(i));
    return b;
}

// If three copies were kept, the loop would leave damage 2 in RV.dat.bad, 1 in .bad.1 and 0 in
// .bad.2. The load after it shifts them to 3, 2 and 1, and damage 0 is dropped.
TEST_F(SaveLoadManagerTest, EveryDamagedFileIsKeptNewestFirstUntilTheOldestMustGo) {
    const int kept = engine::kKeptAsideCopies;
    for (int i = 0; i < kept; ++i) {
        data_test::WriteBytes(data.SaveFile(), NthDamage(i));
        engine::LogCapture log;
        EXPECT_FALSE(SaveLoadManager::Load("RV.dat", "/GD"));
        ASSERT_EQ(log.Lines().size(), 1u);
        EXPECT_EQ(log.Texts(LogLevel::Warning)[0].find("dropped"), std::string::npos) << "nothing dropped yet";
    }
    // RV.dat.bad is the newest, RV.dat.bad.1 the one before, ...
    EXPECT_EQ(data_test::ReadBytes(data.SaveFile("RV.dat.bad")), NthDamage(kept - 1));
    for (int n = 1; n < kept; ++n)
        EXPECT_EQ(data_test::ReadBytes(data.SaveFile("RV.dat.bad." + std::to_string(n))), NthDamage(kept - 1 - n));

    // One more: the oldest copy goes, in the same one line.
    data_test::WriteBytes(data.SaveFile(), NthDamage(kept));
    engine::LogCapture log;
    EXPECT_FALSE(SaveLoadManager::Load("RV.dat", "/GD"));
    ASSERT_EQ(log.Lines().size(), 1u);
    // The suffix stops at kept - 1 because the copy without a number is one of those counted.
    const std::string oldest = data.SaveFile("RV.dat.bad." + std::to_string(kept - 1)).string();
    EXPECT_NE(log.Texts(LogLevel::Warning)[0].find("the oldest damaged copy " + oldest + " is dropped"),
              std::string::npos)
        << log.Texts(LogLevel::Warning)[0];
    EXPECT_EQ(data_test::ReadBytes(data.SaveFile("RV.dat.bad")), NthDamage(kept));
    EXPECT_EQ(data_test::ReadBytes(oldest), NthDamage(1)) << "the very first one went";
    EXPECT_FALSE(fs::exists(data.SaveFile("RV.dat.bad." + std::to_string(kept))));
}

TEST_F(SaveLoadManagerTest, AFileWhereTheFolderShouldBeFailsTheSaveWithAnErrorNamingTheFile) {
    data_test::WriteBytes(data.SaveFolder(), Bytes{'k', 'e', 'e', 'p'});  // a regular file named GD
    engine::LogCapture log;
    EXPECT_FALSE(SaveLoadManager::Save(Record(5, 5, std::nullopt), "RV.dat", "/GD"));
    ASSERT_EQ(log.Texts(LogLevel::Error).size(), 1u);
    EXPECT_NE(log.Texts(LogLevel::Error)[0].find(data.SaveFile().string()), std::string::npos)
        << log.Texts(LogLevel::Error)[0];
    // The file in the way must keep its content; the save may not replace it with a folder.
    EXPECT_EQ(data_test::ReadBytes(data.SaveFolder()), (Bytes{'k', 'e', 'e', 'p'}));
    EXPECT_FALSE(SaveLoadManager::Load("RV.dat", "/GD")) << "no folder: nothing to load";
}

TEST_F(SaveLoadManagerTest, AWriteThatFailsPartWayLeavesTheOldFileWhole) {
    const GameData old = Record(6, 60, std::string("old"));
    // Saved before a fault is armed, so there is an old file to lose.
    ASSERT_TRUE(SaveLoadManager::Save(old, "RV.dat", "/GD"));
    for (auto step : {engine::testing::AtomicWriteStep::AfterTempWritten, engine::testing::AtomicWriteStep::AfterFsync,
                      engine::testing::AtomicWriteStep::BeforeRename}) {
        // Armed anew for each step and released at the end of the pass, so each save fails at just
        // one point.
        testing_support::ScopedAtomicWriteFault fault(step);
        engine::LogCapture log;
        EXPECT_FALSE(SaveLoadManager::Save(Record(7, 70, std::string("new")), "RV.dat", "/GD"));
        ASSERT_EQ(log.Texts(LogLevel::Error).size(), 1u);
        EXPECT_NE(log.Texts(LogLevel::Error)[0].find("RV.dat"), std::string::npos);
        EXPECT_EQ(data_test::ReadBytes(data.SaveFile()), EncodeGameData(old));
    }
    // Listed after the loop, so one check covers what any of the three failed saves could leave.
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(data.SaveFolder())) names.push_back(entry.path().filename());
    EXPECT_EQ(names, std::vector<std::string>{"RV.dat"}) << "no temporary file is left behind";
}

TEST_F(SaveLoadManagerTest, DeleteSaveRemovesOnlyThatFile) {
    ASSERT_TRUE(SaveLoadManager::Save(GameData{}, "RV.dat", "/GD"));
    ASSERT_TRUE(SaveLoadManager::Save(GameData{}, "Other.dat", "/GD"));
    // One capture spans all three deletions: deleting what isn't there must be as quiet as
    // deleting what is.
    engine::LogCapture log;
    SaveLoadManager::DeleteSave("RV.dat", "/GD");
    EXPECT_FALSE(fs::exists(data.SaveFile()));
    EXPECT_TRUE(fs::exists(data.SaveFile("Other.dat")));
    SaveLoadManager::DeleteSave("RV.dat", "/GD");      // gone already
    SaveLoadManager::DeleteSave("RV.dat", "/Nowhere");  // no folder
    EXPECT_TRUE(log.Lines().empty());
}

TEST_F(SaveLoadManagerTest, DeleteSaveFolderRemovesReadOnlyFilesAndNestedFolders) {
    const fs::path gd = data.SaveFolder();
    data_test::WriteBytes(gd / "RV.dat", Whole());
    data_test::WriteBytes(gd / "nested" / "deeper" / "old.dat", Whole());
    data_test::WriteBytes(gd / "nested" / "note.txt", Bytes{'x'});
    fs::permissions(gd / "RV.dat", fs::perms::owner_read);
    fs::permissions(gd / "nested" / "deeper" / "old.dat", fs::perms::owner_read);
    // On POSIX, removing an entry needs write permission on its folder, so the deletion must
    // restore that before it can empty this one. The permissions are taken away only after the
    // files are written, or the setup itself would be refused.
    fs::permissions(gd / "nested" / "deeper", fs::perms::owner_read | fs::perms::owner_exec);
    fs::permissions(gd / "nested", fs::perms::owner_read | fs::perms::owner_exec);

    engine::LogCapture log;
    SaveLoadManager::DeleteSaveFolder("/GD");
    EXPECT_FALSE(fs::exists(gd));
    EXPECT_TRUE(log.Lines().empty()) << (log.All().empty() ? "" : log.All()[0]);
    SaveLoadManager::DeleteSaveFolder("/GD");  // nothing there any more: nothing happens
    EXPECT_TRUE(log.Lines().empty());
}

TEST_F(SaveLoadManagerTest, DeleteDirectoryRemovesLinksWithoutFollowingThem) {
    const fs::path outside = data.Path() / "outside";
    data_test::WriteBytes(outside / "precious.dat", Whole());
    const fs::path gd = data.SaveFolder();
    fs::create_directories(gd);
    // A deletion that walked through this link would empty the outside folder, which the last
    // check would notice.
    fs::create_directory_symlink(outside, gd / "link-to-folder");
    fs::create_symlink(outside / "precious.dat", gd / "link-to-file");

    SaveLoadManager::DeleteDirectory(gd.string());
    // symlink_status looks at the path itself, so a dangling link left under that name would count
    // as still there.
    EXPECT_FALSE(fs::exists(fs::symlink_status(gd)));
    EXPECT_EQ(data_test::ReadBytes(outside / "precious.dat"), Whole());
}

}  // namespace
