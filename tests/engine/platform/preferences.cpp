// The player's stored values: types kept through a save, damaged files set aside,
// failed saves reported and harmless.
#include "engine/platform/preferences.hpp"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/log.hpp"
#include "engine/platform/data_folder.hpp"
#include "engine/platform/file_io.hpp"
#include "engine/platform/save_hold.hpp"
#include "tests/engine/platform/temp_folder.hpp"
#include "tests/support/scoped_state.hpp"

using namespace engine;
using platform_test::FileText;
using platform_test::PutFile;
using platform_test::TempFolder;

// Drives Preferences stores through set, save, load and delete, and checks both the values read
// back and the files on disk. Setters change only the store in memory; Save writes it to
// prefs.json in the store's folder, under the sections "ints", "floats" and "strings", and Load
// replaces the store with what the file holds. A file that Load refuses is renamed to
// prefs.json.bad and the store starts empty. Preferences::Shared() follows the current DataFolder,
// and a SaveHold puts its writes off until the outermost hold ends.
TEST(Preferences, ValuesKeepTheirTypesThroughASave) {
    TempFolder folder;
    Preferences prefs(folder.Path());
    prefs.SetInt("Level", 12);
    prefs.SetInt("Negative", -7);
    prefs.SetFloat("Whole", 2.0f);
    prefs.SetFloat("Tenth", 0.1f);
    prefs.SetString("Name", "Ada \"the\" Knotter\n\xE2\x9C\x82");
    prefs.SetString("Empty", "");
    ASSERT_TRUE(prefs.Save());

    // A second store on the same folder has only the file to go by, so these values went through
    // the disk.
    Preferences again(folder.Path());
    ASSERT_TRUE(again.Load());
    EXPECT_EQ(again.GetInt("Level"), 12);
    EXPECT_EQ(again.GetInt("Negative"), -7);
    EXPECT_EQ(again.GetFloat("Whole"), 2.0f);
    EXPECT_EQ(again.GetFloat("Tenth"), 0.1f);  // exactly the same float, not a near one
    EXPECT_EQ(again.GetString("Name"), "Ada \"the\" Knotter\n\xE2\x9C\x82");
    EXPECT_TRUE(again.HasKey("Empty"));
    // A float that happens to be whole is still a float, not an int.
    EXPECT_EQ(again.GetInt("Whole", -1), -1);

    // The raw file is parsed apart from Preferences, to pin the sections and that 2.0f is written
    // as a JSON float; written as an integer it would lose its type for other readers.
    auto file = nlohmann::json::parse(FileText(folder / "prefs.json"));
    EXPECT_TRUE(file["ints"]["Level"].is_number_integer());
    EXPECT_TRUE(file["floats"]["Whole"].is_number_float());
    EXPECT_TRUE(file["strings"]["Name"].is_string());
}

TEST(Preferences, ReadingAKeyAsAnotherTypeGivesTheDefault) {
    // The folder need not exist, since this test neither loads nor saves.
    Preferences prefs("/nonexistent");
    prefs.SetInt("i", 3);
    prefs.SetFloat("f", 1.5f);
    prefs.SetString("s", "text");

    // Nothing is converted between types: the int 3 is not read as 3.0f, and the caller's default
    // comes back as if the key were missing.
    EXPECT_EQ(prefs.GetFloat("i", -1.0f), -1.0f);
    EXPECT_EQ(prefs.GetString("i", "d"), "d");
    EXPECT_EQ(prefs.GetInt("f", -1), -1);
    EXPECT_EQ(prefs.GetString("f", "d"), "d");
    EXPECT_EQ(prefs.GetInt("s", -1), -1);
    EXPECT_EQ(prefs.GetFloat("s", -1.0f), -1.0f);
    EXPECT_EQ(prefs.GetInt("missing", 42), 42);

    // Setting another type replaces the value: one key, one value.
    prefs.SetString("i", "now a text");
    EXPECT_EQ(prefs.GetInt("i", -1), -1);
    EXPECT_EQ(prefs.GetString("i"), "now a text");
}

TEST(Preferences, NothingIsWrittenUntilSave) {
    TempFolder folder;
    // The store gets a subfolder that does not exist yet, so the test can see that Load and SetInt
    // do not create it and that Save does.
    auto data = folder / "data";
    Preferences prefs(data);
    ASSERT_TRUE(prefs.Load());  // a first run: no file, no folder, no complaint
    prefs.SetInt("Coins", 5);
    EXPECT_FALSE(std::filesystem::exists(data));

    ASSERT_TRUE(prefs.Save());
    EXPECT_TRUE(std::filesystem::exists(data / "prefs.json"));
}

TEST(Preferences, DeletedKeysStayDeletedAfterSaving) {
    TempFolder folder;
    Preferences prefs(folder.Path());
    prefs.SetInt("a", 1);
    prefs.SetString("b", "two");
    prefs.SetFloat("c", 3.0f);
    ASSERT_TRUE(prefs.Save());

    prefs.DeleteKey("a");
    // Deleting a key that is not there is harmless, and the save after it still succeeds.
    prefs.DeleteKey("never there");
    ASSERT_TRUE(prefs.Save());
    Preferences reloaded(folder.Path());
    reloaded.Load();
    EXPECT_FALSE(reloaded.HasKey("a"));
    EXPECT_EQ(reloaded.GetString("b"), "two");

    // DeleteAll works on the memory only; the Save after it is what empties the file for the next
    // store.
    reloaded.DeleteAll();
    ASSERT_TRUE(reloaded.Save());
    Preferences empty(folder.Path());
    ASSERT_TRUE(empty.Load());
    EXPECT_FALSE(empty.HasKey("b"));
    EXPECT_FALSE(empty.HasKey("c"));
}

TEST(Preferences, LoadReplacesUnsavedValues) {
    TempFolder folder;
    PutFile(folder / "prefs.json", R"({"ints":{"Level":3}})");
    Preferences prefs(folder.Path());
    // Load replaces the store and does not merge into it, so a value set before it and not saved
    // is lost.
    prefs.SetInt("Stray", 1);
    ASSERT_TRUE(prefs.Load());
    EXPECT_FALSE(prefs.HasKey("Stray"));
    EXPECT_EQ(prefs.GetInt("Level"), 3);
}

TEST(Preferences, HandWrittenFilesWithMissingSectionsOrWholeFloatsAreFine) {
    TempFolder folder;
    // The file lacks two sections, and its float is written as the integer 1. Both are accepted
    // without a log line; the reverse, 1.5 under "ints", is damage in the table of the next test.
    PutFile(folder / "prefs.json", R"({"floats":{"Volume":1}})");
    Preferences prefs(folder.Path());
    LogCapture log;
    EXPECT_TRUE(prefs.Load());
    EXPECT_EQ(prefs.GetFloat("Volume"), 1.0f);
    EXPECT_TRUE(log.Lines().empty());
}

TEST(Preferences, ADamagedFileIsMovedAsideWithOneWarningAndTheStoreStartsEmpty) {
    struct Case {
        const char* text;
        const char* reason;  // part of the warning
    };
    // Each text has one reason to be refused. An empty file counts as damaged, though a missing
    // one does not. 5000000000 is a whole number but beyond a 32-bit int (2147483647), and 1e300
    // is beyond a float (about 3.4e38). In the last two rows the raw strings put JSON escapes in
    // the file, so the parsed names hold real control characters, which the warning must write as
    // escapes again.
    const Case cases[] = {
        {"{\"ints\":{\"Level\":3", "not valid JSON"},
        {"", "not valid JSON"},
        {"[1,2]", "not a JSON object"},
        {R"({"ints":[1]})", "section \"ints\" is not an object"},
        {R"({"levels":{}})", "unknown section \"levels\""},
        {R"({"ints":{"Level":"3"}})", "\"Level\" in \"ints\" is not an integer"},
        {R"({"ints":{"Level":1.5}})", "\"Level\" in \"ints\" is not an integer"},
        {R"({"ints":{"Level":5000000000}})", "\"Level\" in \"ints\" is not an integer"},
        {R"({"floats":{"Volume":"loud"}})", "\"Volume\" in \"floats\" is not a float"},
        {R"({"floats":{"Volume":1e300}})", "\"Volume\" in \"floats\" is not a float"},
        {R"({"strings":{"Name":7}})", "\"Name\" in \"strings\" is not a text"},
        {R"({"ints":{"K":1},"strings":{"K":"x"}})", "\"K\" appears in more than one section"},
        // Names are told as the file writes them, so the warning stays one line.
        {R"({"s\rings":{}})", "unknown section \"s\\rings\""},
        {R"({"ints":{"a\nb\u001b":"x"}})", "\"a\\nb\\u001b\" in \"ints\" is not an integer"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        TempFolder folder;
        auto path = folder / "prefs.json";
        PutFile(path, c.text);
        // An earlier .bad file is in the way, to show that the newly damaged one replaces it.
        PutFile(folder / "prefs.json.bad", "an older damaged file");
        Preferences prefs(folder.Path());
        // A refused file still clears the store: this unsaved value must be gone after Load, just
        // as after a good load.
        prefs.SetInt("Stray", 1);
        LogCapture log;

        EXPECT_FALSE(prefs.Load());

        EXPECT_FALSE(prefs.HasKey("Level"));
        EXPECT_FALSE(prefs.HasKey("Stray"));
        EXPECT_FALSE(std::filesystem::exists(path));
        EXPECT_EQ(FileText(folder / "prefs.json.bad"), c.text);
        auto warnings = log.Texts(LogLevel::Warning);
        ASSERT_EQ(warnings.size(), 1u);
        // Together with the count above, this rules out a further line at another level.
        EXPECT_EQ(log.Lines().size(), 1u);
        EXPECT_NE(warnings[0].find(path.string()), std::string::npos) << warnings[0];
        EXPECT_NE(warnings[0].find(c.reason), std::string::npos) << warnings[0];
        EXPECT_EQ(warnings[0].find_first_of("\r\n"), std::string::npos) << warnings[0];

        // The next save writes a good file again.
        prefs.SetInt("Level", 1);
        ASSERT_TRUE(prefs.Save());
        Preferences reloaded(folder.Path());
        EXPECT_TRUE(reloaded.Load());
        EXPECT_EQ(reloaded.GetInt("Level"), 1);
    }
}

// What stands in the settings' place without being a settings file goes aside whole (a link
// is moved, never followed; a FIFO is never waited on), and the next save has the place.
TEST(Preferences, WhatIsNotASettingsFileIsMovedAsideUnreadAndTheNextSaveTakesItsPlace) {
    // The make functions build the odd entry at the prefs path. They capture nothing, so they
    // convert to plain function pointers, and they get the folder for rows that need a second
    // file.
    struct Case {
        const char* what;
        void (*make)(const std::filesystem::path& prefs, const std::filesystem::path& folder);
        const char* reason;
    };
    // The huge file is 5 << 20 = 5242880 bytes against a bound of 4 MiB = 4194304. It is created
    // empty first, because resize_file needs an existing file, and the comma expression then hands
    // its path on.
    const Case cases[] = {
        {"a FIFO", [](const auto& prefs, const auto&) { ASSERT_EQ(::mkfifo(prefs.c_str(), 0644), 0); },
         "it is a FIFO, not a regular file"},
        {"a link to another file",
         [](const auto& prefs, const auto& folder) {
             // The target is a valid settings file, so a Load that followed the link would succeed
             // and bring in "Mail"; the HasKey check below would show it.
             PutFile(folder / "secret.txt", R"({"strings":{"Mail":"private"}})");
             std::filesystem::create_symlink(folder / "secret.txt", prefs);
         },
         "it is a link, and this file is never read through one"},
        {"a link to /dev/zero", [](const auto& prefs, const auto&) { std::filesystem::create_symlink("/dev/zero", prefs); },
         "it is a link, and this file is never read through one"},
        {"a huge file", [](const auto& prefs, const auto&) { std::filesystem::resize_file((PutFile(prefs, ""), prefs), 5 << 20); },
         "it holds 5242880 bytes, more than the 4 MiB such a file may hold"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempFolder folder;
        const auto path = folder / "prefs.json";
        c.make(path, folder.Path());
        Preferences prefs(folder.Path());
        LogCapture log;

        EXPECT_FALSE(prefs.Load());
        EXPECT_FALSE(prefs.HasKey("Mail"));
        ASSERT_EQ(log.Lines().size(), 1u);
        EXPECT_EQ(log.Texts(LogLevel::Warning),
                  std::vector<std::string>{"Preferences file " + path.string() + " is damaged (" + c.reason +
                                           "); moved it aside to " + path.string() + ".bad, starting empty"});
        // symlink_status looks at the entry itself. A plain exists() would follow a moved link and
        // answer for its target.
        EXPECT_TRUE(std::filesystem::exists(std::filesystem::symlink_status(path.string() + ".bad")));

        prefs.SetInt("Level", 2);
        ASSERT_TRUE(prefs.Save());
        // Again the entry itself is asked: the save must have put a regular file here, not written
        // through something left in its place.
        EXPECT_TRUE(std::filesystem::is_regular_file(std::filesystem::symlink_status(path)));
    }
}

// The text reader that Load uses, on its own: a good text replaces the values, a damaged
// one changes nothing and says why, and neither goes near the disk.
TEST(Preferences, ATextIsReadAsTheFileWouldBeWithoutTheDisk) {
    TempFolder folder;
    Preferences prefs(folder.Path());
    prefs.SetInt("Stray", 1);

    // LoadText returns the damage, so nullopt means success, the opposite sense of Load's bool.
    EXPECT_EQ(prefs.LoadText(R"({"ints":{"Level":3},"strings":{"Name":"Ada"}})"), std::nullopt);
    EXPECT_FALSE(prefs.HasKey("Stray"));
    EXPECT_EQ(prefs.GetInt("Level"), 3);
    EXPECT_EQ(prefs.GetString("Name"), "Ada");

    // "Level" is valid here, but the unknown section refuses the whole text, so 4 must not be
    // taken over: Level stays 3 and Name stays "Ada".
    const std::optional<std::string> damage = prefs.LoadText(R"({"ints":{"Level":4},"colours":{}})");
    ASSERT_TRUE(damage.has_value());
    EXPECT_EQ(*damage, "unknown section \"colours\"");
    EXPECT_EQ(prefs.GetInt("Level"), 3);
    EXPECT_EQ(prefs.GetString("Name"), "Ada");
    // Unlike Load, a refused LoadText leaves no .bad file behind, and the good text was not
    // written out either.
    EXPECT_TRUE(std::filesystem::is_empty(folder.Path()));
}

TEST(Preferences, AFailedSaveLogsAnErrorAndKeepsTheOldFile) {
    TempFolder folder;
    auto path = folder / "prefs.json";
    PutFile(path, R"({"ints":{"Level":3}})");
    Preferences prefs(folder.Path());
    ASSERT_TRUE(prefs.Load());
    prefs.SetInt("Level", 4);
    LogCapture log;
    // Starts as true so that the check below can pass only if Save itself returned false.
    bool saved = true;
    {
        // The fault is confined to this block, so it covers the Save and nothing after it. At this
        // step the new file has not yet taken the old one's place.
        testing_support::ScopedAtomicWriteFault fault(engine::testing::AtomicWriteStep::BeforeRename);
        saved = prefs.Save();
    }

    EXPECT_FALSE(saved);
    auto errors = log.Texts(LogLevel::Error);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find(path.string()), std::string::npos) << errors[0];
    // The old bytes are compared exactly, so even a rewrite with the same value in another layout
    // would fail.
    EXPECT_EQ(FileText(path), R"({"ints":{"Level":3}})");
    EXPECT_EQ(prefs.GetInt("Level"), 4);  // the values are still there for the next try
}

// A frame's saves: each Save() inside the hold only notes the file is due, and the hold's
// end writes it once with the last values; a hold with no save writes nothing.
TEST(Preferences, HeldSavesAreWrittenOnceWhenTheHoldEnds) {
    TempFolder folder;
    // Points Preferences::Shared() at this test's folder, so that its saves land where the test
    // looks.
    testing_support::ScopedDataFolder data(folder.Path());
    const auto path = folder / "prefs.json";
    { const SaveHold idle; }
    EXPECT_FALSE(std::filesystem::exists(path));
    {
        const SaveHold frame;
        Preferences::Shared().SetInt("MusicPreference", 1);
        // Under a hold, true means only that the save was accepted; the file does not exist yet.
        EXPECT_TRUE(Preferences::Shared().Save());
        {
            // Holds nest: the end of the inner one writes nothing, even though a Save was made
            // inside it.
            const SaveHold nested;
            Preferences::Shared().SetInt("SoundPreference", 0);
            Preferences::Shared().Save();
        }
        EXPECT_FALSE(std::filesystem::exists(path)) << "written before the outermost hold ended";
        // No Save follows this change, yet it reaches the file: the hold writes the values as they
        // are when it ends, so 0 is stored and not the 1 that was there when Save was called.
        Preferences::Shared().SetInt("MusicPreference", 0);
    }
    const nlohmann::json saved = nlohmann::json::parse(FileText(path));
    EXPECT_EQ(saved["ints"]["MusicPreference"], 0);  // the values as the hold ended
    EXPECT_EQ(saved["ints"]["SoundPreference"], 0);
}

// A held save that fails when the hold ends says so in one line and is counted as the
// file's last save, as an immediate one is.
TEST(Preferences, AHeldSaveThatFailsIsReportedWhenTheHoldEnds) {
    TempFolder folder;
    testing_support::ScopedDataFolder data(folder.Path());
    LogCapture log;
    {
        // The fault must be declared before the hold. Locals are destroyed in reverse order, so
        // the hold ends first and its write meets the fault; the other way round the write would
        // succeed.
        testing_support::ScopedAtomicWriteFault fault(engine::testing::AtomicWriteStep::AfterFsync);
        const SaveHold frame;
        Preferences::Shared().SetInt("Level", 2);
        Preferences::Shared().Save();
        // The held Save has only been noted, so there is no failure to report yet.
        EXPECT_TRUE(log.Texts(LogLevel::Error).empty());
    }
    EXPECT_EQ(log.Texts(LogLevel::Error).size(), 1u);
    const std::vector<std::filesystem::path> failed = FilesWhoseLastSaveFailed();
    EXPECT_NE(std::find(failed.begin(), failed.end(), folder / "prefs.json"), failed.end());
    ASSERT_TRUE(Preferences::Shared().Save());  // the next save goes through and clears it
}

TEST(Preferences, AFolderThatCannotBeWrittenFailsTheSave) {
    TempFolder folder;
    PutFile(folder / "file", "x");
    // A folder cannot be made beneath a regular file. That fails for any user, whereas permission
    // bits would not stop root.
    Preferences prefs(folder / "file/sub");
    prefs.SetInt("Level", 1);
    LogCapture log;

    EXPECT_FALSE(prefs.Save());
    EXPECT_EQ(log.Texts(LogLevel::Error).size(), 1u);
}

TEST(Preferences, NonFiniteFloatsAreRefused) {
    Preferences prefs("/nonexistent");
    prefs.SetFloat("Volume", 0.5f);
    LogCapture log;
    // JSON has no way to write NaN or infinity. The refusal comes at the setter: an existing value
    // stays at 0.5, a new key is not made, and each attempt logs one warning.
    prefs.SetFloat("Volume", std::nanf(""));
    prefs.SetFloat("Other", INFINITY);
    EXPECT_EQ(prefs.GetFloat("Volume"), 0.5f);
    EXPECT_FALSE(prefs.HasKey("Other"));
    EXPECT_EQ(log.Texts(LogLevel::Warning).size(), 2u);
}

TEST(Preferences, TheSharedStoreLivesInTheDataFolder) {
    TempFolder first;
    TempFolder second;
    PutFile(second / "prefs.json", R"({"ints":{"Level":9}})");

    testing_support::ScopedDataFolder data(first.Path());
    Preferences::Shared().SetInt("Level", 2);
    ASSERT_TRUE(Preferences::Shared().Save());
    EXPECT_EQ(nlohmann::json::parse(FileText(first / "prefs.json"))["ints"]["Level"], 2);

    DataFolder::SetOverride(second.Path());
    // Nothing calls Load here: changing the data folder is enough for the shared store to show the
    // other folder's values.
    EXPECT_EQ(Preferences::Shared().GetInt("Level"), 9);

    DataFolder::SetOverride(first.Path());
    // 2 was saved before the switch, so it is found again on the way back.
    EXPECT_EQ(Preferences::Shared().GetInt("Level"), 2);
}
