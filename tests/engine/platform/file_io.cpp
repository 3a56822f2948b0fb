// Crash-safe saving: the old file survives every failure and every crash before the rename.
#include "engine/platform/file_io.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <string>
#include <vector>

#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <fcntl.h>
#include <unistd.h>

#include "tests/engine/platform/temp_folder.hpp"
#include "tests/support/scoped_state.hpp"

using namespace engine;
using engine::testing::AtomicWriteFault;
using engine::testing::AtomicWriteStep;
using platform_test::FileText;
using platform_test::PutFile;
using platform_test::TempFolder;
using testing_support::ScopedAtomicWriteFault;

namespace {

// Names of the files in folder, so a test sees leftover temporary files.
std::vector<std::string> Names(const std::filesystem::path& folder) {
    // Takes direct entries only, folders and hidden names included. The iterator's order is
    // unspecified, hence the sort before tests compare whole lists.
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

// Runs body in a forked child and returns its wait status; the child never returns into the test.
template <class Body> int RunInChild(Body body) {
    // The child works on a copy of the parent's memory, so a fault or limit set in body never
    // reaches the test process.
    pid_t pid = ::fork();
    if (pid == 0) {
        body();
        // Unlike exit(), this runs no exit handlers and does not flush buffers copied from the
        // parent, which would print test output twice. Status 0 therefore means that body came
        // back.
        _exit(0);
    }
    int status = 0;
    ::waitpid(pid, &status, 0);
    // This is the raw wait status: callers check WIFEXITED or WIFSIGNALED before they take a code
    // or signal out of it.
    return status;
}

}  // namespace

TEST(FileIo, ReplacesTheWholeFileAndLeavesNoTemporaryFile) {
    TempFolder folder;
    auto path = folder / "RV.dat";
    // Longer than the new content, so writing over it in place without cutting it would leave a
    // visible tail.
    PutFile(path, "an older and much longer content");

    WriteResult result = WriteFileAtomic(path, std::string_view("new"));

    ASSERT_TRUE(result.ok) << result.error;
    EXPECT_TRUE(result.error.empty());
    EXPECT_EQ(FileText(path), "new");
    EXPECT_EQ(Names(folder.Path()), std::vector<std::string>{"RV.dat"});
}

TEST(FileIo, CreatesMissingFoldersAndKeepsBinaryBytes) {
    TempFolder folder;
    auto path = folder / "a/b/c/blob.bin";
    std::vector<std::byte> bytes;
    for (int i = 0; i < 70000; ++i) bytes.push_back(static_cast<std::byte>(i * 7));  // zeros included, several chunks

    ASSERT_TRUE(WriteFileAtomic(path, bytes).ok);

    std::string error;
    auto read = ReadFileBytes(path, DataFileLimits(kMebibyte), &error);
    ASSERT_TRUE(read.has_value()) << error;
    EXPECT_EQ(*read, bytes);
}

TEST(FileIo, AnInjectedFailureAtAnyStepKeepsTheOldFileAndReportsIt) {
    for (AtomicWriteStep step : {AtomicWriteStep::AfterTempWritten, AtomicWriteStep::AfterFsync,
                                 AtomicWriteStep::BeforeRename}) {
        SCOPED_TRACE(static_cast<int>(step));
        TempFolder folder;
        auto path = folder / "prefs.json";
        PutFile(path, "old");
        // With no crash kind given, the fault makes the write return a failure, so its own cleanup
        // still runs. It is built anew in each round and gone before the next one puts its old
        // file in place.
        ScopedAtomicWriteFault fault(step);

        WriteResult result = WriteFileAtomic(path, std::string_view("new"));

        EXPECT_FALSE(result.ok);
        // The message has to name the file the caller asked for, not just the temporary one.
        EXPECT_NE(result.error.find(path.string()), std::string::npos) << result.error;
        EXPECT_EQ(FileText(path), "old");
        // A reported failure cleans up after itself, whereas the crash test below finds the
        // temporary file still there.
        EXPECT_EQ(Names(folder.Path()), std::vector<std::string>{"prefs.json"});
    }
}

// A save of the bytes this process last wrote to (or read from) a data file that nothing
// has touched since is not written: every real write syncs the disk twice. Any other byte,
// a file changed by someone else meanwhile, or a link in the file's place is written the
// crash-safe way.
TEST(FileIo, ASaveOfWhatTheFileHoldsLeavesItAlone) {
    TempFolder folder;
    auto saved = folder / "prefs.json";
    auto read = folder / "RV.dat";
    auto touched = folder / "outbox.jsonl";
    ASSERT_TRUE(WriteFileAtomic(saved, std::string_view("level=4")).ok);
    PutFile(read, "level=4");
    ASSERT_TRUE(ReadFileText(read, DataFileLimits(kMebibyte)).has_value());
    ASSERT_TRUE(WriteFileAtomic(touched, std::string_view("level=4")).ok);
    const timespec earlier[2] = {{1700000000, 0}, {1700000000, 0}};
    ASSERT_EQ(::utimensat(AT_FDCWD, touched.c_str(), earlier, 0), 0);  // touched by another hand
    auto link = folder / "link.json";
    ASSERT_EQ(::symlink(saved.c_str(), link.c_str()), 0);
    // Any write that reaches the disk now fails, so a success says nothing was written.
    ScopedAtomicWriteFault fault(AtomicWriteStep::AfterTempWritten);

    EXPECT_TRUE(WriteFileAtomic(saved, std::string_view("level=4")).ok);
    EXPECT_TRUE(WriteFileAtomic(read, std::string_view("level=4")).ok);
    EXPECT_FALSE(WriteFileAtomic(saved, std::string_view("level=5")).ok);    // same size, one byte apart
    EXPECT_FALSE(WriteFileAtomic(read, std::string_view("level=4\n")).ok);  // longer
    EXPECT_FALSE(WriteFileAtomic(read, std::string_view("level")).ok);       // shorter
    EXPECT_FALSE(WriteFileAtomic(touched, std::string_view("level=4")).ok);  // changed since
    EXPECT_FALSE(WriteFileAtomic(link, std::string_view("level=4")).ok);     // a link is always replaced
    EXPECT_EQ(FileText(saved), "level=4");
    EXPECT_EQ(FileText(read), "level=4");
}

TEST(FileIo, ClearingTheFaultLetsWritesThrough) {
    TempFolder folder;
    auto path = folder / "x";
    ScopedAtomicWriteFault keep;
    engine::testing::SetAtomicWriteFault(AtomicWriteStep::AfterFsync);
    engine::testing::ClearAtomicWriteFault();
    EXPECT_TRUE(WriteFileAtomic(path, std::string_view("ok")).ok);
    EXPECT_EQ(FileText(path), "ok");
}

TEST(FileIo, ACrashBeforeTheRenameLeavesTheOldFileWholeAndReadable) {
    struct Case {
        AtomicWriteStep step;
        AtomicWriteFault crash;
    };
    for (Case c : {Case{AtomicWriteStep::AfterTempWritten, AtomicWriteFault::Exit},
                   Case{AtomicWriteStep::AfterFsync, AtomicWriteFault::Abort},
                   Case{AtomicWriteStep::BeforeRename, AtomicWriteFault::Exit},
                   Case{AtomicWriteStep::BeforeRename, AtomicWriteFault::Abort}}) {
        SCOPED_TRACE(static_cast<int>(c.step));
        TempFolder folder;
        auto path = folder / "RV.dat";
        ASSERT_TRUE(WriteFileAtomic(path, std::string_view("level=4")).ok);

        int status = RunInChild([&] {
            engine::testing::SetAtomicWriteFault(c.step, c.crash);
            WriteFileAtomic(path, std::string_view("level=5 and more"));
        });

        // The child died inside the write, not after it.
        if (c.crash == AtomicWriteFault::Abort) {
            ASSERT_TRUE(WIFSIGNALED(status));
            EXPECT_EQ(WTERMSIG(status), SIGABRT);
        } else {
            ASSERT_TRUE(WIFEXITED(status));
            EXPECT_EQ(WEXITSTATUS(status), 86);
        }
        std::string error;
        EXPECT_EQ(ReadFileText(path, DataFileLimits(kMebibyte), &error).value_or("<unreadable: " + error + ">"), "level=4");
        // The crash happened with the new bytes already in a temporary file beside it.
        EXPECT_EQ(Names(folder.Path()).size(), 2u);

        // And the next save still works.
        ASSERT_TRUE(WriteFileAtomic(path, std::string_view("level=6")).ok);
        EXPECT_EQ(FileText(path), "level=6");
    }
}

TEST(FileIo, AFolderThatCannotBeMadeIsReportedWithThePathAndReason) {
    TempFolder folder;
    PutFile(folder / "file", "a regular file, not a folder");
    // Making file/sub needs a folder where a regular file stands, so the save fails before there
    // is any place for a temporary file.
    auto path = folder / "file/sub/x";

    WriteResult result = WriteFileAtomic(path, std::string_view("data"));

    EXPECT_FALSE(result.ok);
    EXPECT_NE(result.error.find(path.string()), std::string::npos) << result.error;
    // This is the system's own text for the error, so the cause must be passed on and not replaced
    // by a general message.
    EXPECT_NE(result.error.find("Not a directory"), std::string::npos) << result.error;
    EXPECT_EQ(FileText(folder / "file"), "a regular file, not a folder");
}

TEST(FileIo, AFailedRenameRemovesTheTemporaryFile) {
    TempFolder folder;
    auto path = folder / "taken";
    std::filesystem::create_directories(path / "inside");  // a non-empty folder cannot be renamed over

    WriteResult result = WriteFileAtomic(path, std::string_view("data"));

    EXPECT_FALSE(result.ok);
    // Here the rename itself fails, with no injected fault, and the message names the step that
    // went wrong.
    EXPECT_NE(result.error.find("renaming"), std::string::npos) << result.error;
    EXPECT_EQ(Names(folder.Path()), std::vector<std::string>{"taken"});
}

TEST(FileIo, AShortWriteOnAFullDiskKeepsTheOldFile) {
    TempFolder folder;
    auto path = folder / "prefs.json";
    PutFile(path, "old");

    // A file size limit makes write() stop partway, as a full disk does.
    int status = RunInChild([&] {
        // By default this signal kills the process at the limit. Ignored, it lets write() fail
        // with an error that WriteFileAtomic can report.
        std::signal(SIGXFSZ, SIG_IGN);
        // Both the soft and the hard limit are 16 bytes: of the 4096 asked for, 16 can be written
        // and the next write fails. It is set in the child because an ordinary process cannot
        // raise a hard limit again.
        rlimit limit{16, 16};
        ::setrlimit(RLIMIT_FSIZE, &limit);
        WriteResult result = WriteFileAtomic(path, std::string(4096, 'x'));
        bool reported = !result.ok && result.error.find("File too large") != std::string::npos;
        // A failed expectation in the child would be lost to the parent, so the verdict travels as
        // the exit status.
        _exit(reported ? 0 : 1);
    });

    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "the child did not see a reported short write";
    EXPECT_EQ(FileText(path), "old");
    EXPECT_EQ(Names(folder.Path()), std::vector<std::string>{"prefs.json"});
}

TEST(FileIo, ReadingAMissingFileSaysWhichAndWhy) {
    TempFolder folder;
    auto path = folder / "nothing.json";
    std::string error;

    EXPECT_FALSE(ReadFileText(path, DataFileLimits(kMebibyte), &error).has_value());
    EXPECT_NE(error.find(path.string()), std::string::npos) << error;
    EXPECT_NE(error.find("No such file"), std::string::npos) << error;
    EXPECT_FALSE(ReadFileBytes(path, DataFileLimits(kMebibyte)).has_value());  // no error out-parameter is fine too
}

// What the reader refuses, each in one line naming the file and why, without blocking.
TEST(FileIo, TheReaderRefusesWhatIsNotARegularFileOfItsSize) {
    TempFolder folder;
    PutFile(folder / "real.json", "{}");
    PutFile(folder / "big.json", std::string(2000, 'x'));
    std::filesystem::create_directory(folder / "folder.json");
    ASSERT_EQ(::mkfifo((folder / "fifo.json").c_str(), 0644), 0);
    std::filesystem::create_symlink(folder / "real.json", folder / "link.json");
    std::filesystem::create_symlink("/dev/zero", folder / "zero.dat");
    struct Case {
        const char* name;
        ReadLimits limits;
        const char* reason;  // after "cannot read PATH: "
    };
    const Case cases[] = {
        {"fifo.json", DataFileLimits(kMebibyte), "it is a FIFO, not a regular file"},
        {"fifo.json", kAssetLimits, "it is a FIFO, not a regular file"},
        {"folder.json", DataFileLimits(kMebibyte), "it is a folder, not a regular file"},
        {"link.json", DataFileLimits(kMebibyte), "it is a link, and this file is never read through one"},
        {"zero.dat", DataFileLimits(kMebibyte), "it is a link, and this file is never read through one"},
        {"zero.dat", kAssetLimits, "it is a character device, not a regular file"},
        {"big.json", DataFileLimits(1000), "it holds 2000 bytes, more than the 1000 bytes such a file may hold"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string error;
        EXPECT_FALSE(ReadFileBytes(folder / c.name, c.limits, &error).has_value());
        EXPECT_EQ(error, "cannot read " + (folder / c.name).string() + ": " + c.reason);
    }
    // What the rules allow is read: a link among the assets, a file at its bound.
    EXPECT_EQ(ReadFileText(folder / "link.json", kAssetLimits).value_or("<refused>"), "{}");
    EXPECT_EQ(ReadFileText(folder / "big.json", DataFileLimits(2000)).value_or("<refused>").size(), 2000u);
}

// A save never replaces a FIFO, a device or a folder standing where its file goes; it
// replaces a link by the file instead of writing through it.
TEST(FileIo, ASaveRefusesWhatIsNotAFileAndReplacesALinkInsteadOfFollowingIt) {
    TempFolder folder;
    ASSERT_EQ(::mkfifo((folder / "fifo.json").c_str(), 0644), 0);
    std::filesystem::create_directory(folder / "folder.json");
    const WriteResult fifo = WriteFileAtomic(folder / "fifo.json", "x");
    EXPECT_EQ(fifo.error, "cannot save " + (folder / "fifo.json").string() +
                              ": checking the path: it is a FIFO, not a regular file");
    EXPECT_FALSE(WriteFileAtomic(folder / "folder.json", "x").ok);

    PutFile(folder / "elsewhere.txt", "untouched");
    std::filesystem::create_symlink(folder / "elsewhere.txt", folder / "linked.json");
    ASSERT_TRUE(WriteFileAtomic(folder / "linked.json", "saved").ok);
    EXPECT_EQ(FileText(folder / "elsewhere.txt"), "untouched");
    EXPECT_FALSE(std::filesystem::is_symlink(folder / "linked.json"));
    EXPECT_EQ(FileText(folder / "linked.json"), "saved");
}

// A killed process whose id has come round again to this one left its temporary file:
// the save takes another name instead of failing on "File exists".
TEST(FileIo, ATemporaryFileLeftUnderThisProcesssIdDoesNotStopASave) {
    TempFolder folder;
    for (int n = 0; n < 8; ++n)
        PutFile(folder / (".prefs.json.tmp." + std::to_string(::getpid()) + "." + std::to_string(n)), "stale");
    for (int n = 0; n < 4; ++n) {
        const WriteResult result = WriteFileAtomic(folder / "prefs.json", "fresh " + std::to_string(n));
        ASSERT_TRUE(result.ok) << result.error;
    }
    EXPECT_EQ(FileText(folder / "prefs.json"), "fresh 3");
}

TEST(FileIo, TheFilesWhoseLatestSaveFailedAreNamedUntilASaveOfThemWorks) {
    TempFolder folder;
    ScopedAtomicWriteFault keep;
    // Save outcomes are kept for the whole process, so failures from earlier tests would otherwise
    // appear in the lists below.
    engine::testing::ForgetSaveOutcomes();
    const auto a = folder / "a.json", b = folder / "b.json";
    ASSERT_TRUE(WriteFileAtomic(a, std::string_view("1")));
    EXPECT_TRUE(FilesWhoseLastSaveFailed().empty());

    engine::testing::SetAtomicWriteFault(AtomicWriteStep::BeforeRename);
    EXPECT_FALSE(WriteFileAtomic(b, std::string_view("2")));
    // a was saved well before, but only the latest outcome counts, so it joins the list.
    EXPECT_FALSE(WriteFileAtomic(a, std::string_view("3")));
    // a stands before b although b failed first: the list is not in order of failure.
    EXPECT_EQ(FilesWhoseLastSaveFailed(), (std::vector<std::filesystem::path>{a, b}));

    engine::testing::ClearAtomicWriteFault();
    ASSERT_TRUE(WriteFileAtomic(a, std::string_view("4")));
    EXPECT_EQ(FilesWhoseLastSaveFailed(), std::vector<std::filesystem::path>{b}) << "a's latest save worked";
    // b is still marked as failed; without this the mark would stay for later tests.
    engine::testing::ForgetSaveOutcomes();
}

TEST(FileIo, MovingAsideKeepsEveryCopyNewestFirstThenDropsTheOldest) {
    TempFolder folder;
    const auto path = folder / "prefs.json";
    // The names and numbers below rely on the constant being 5. Each move shifts the older copies
    // up by one, so after i = 4 .bad holds damage 4 and .bad.4 holds damage 0.
    for (int i = 0; i < kKeptAsideCopies; ++i) {
        PutFile(path, "damage " + std::to_string(i));
        const AsideResult aside = MoveAside(path, ".bad");
        ASSERT_TRUE(aside.ok) << aside.error;
        EXPECT_EQ(aside.kept, folder / "prefs.json.bad");
        EXPECT_TRUE(aside.dropped.empty());
    }
    EXPECT_EQ(FileText(folder / "prefs.json.bad"), "damage 4");
    EXPECT_EQ(FileText(folder / "prefs.json.bad.4"), "damage 0");

    PutFile(path, "damage 5");
    const AsideResult aside = MoveAside(path, ".bad");
    ASSERT_TRUE(aside.ok) << aside.error;
    // The sixth move has no free place: damage 0 in .bad.4 is given up, damage 1 takes its name,
    // and dropped tells the caller which name lost its content.
    EXPECT_EQ(aside.dropped, folder / "prefs.json.bad.4");
    EXPECT_EQ(FileText(folder / "prefs.json.bad"), "damage 5");
    EXPECT_EQ(FileText(folder / "prefs.json.bad.1"), "damage 4");
    EXPECT_EQ(FileText(folder / "prefs.json.bad.4"), "damage 1");
    EXPECT_EQ(Names(folder.Path()).size(), static_cast<std::size_t>(kKeptAsideCopies));
}

TEST(FileIo, MovingAsideMovesALinkItselfNotWhatItPointsAt) {
    TempFolder folder;
    PutFile(folder / "elsewhere", "not ours");
    std::filesystem::create_symlink(folder / "elsewhere", folder / "prefs.json");
    ASSERT_TRUE(MoveAside(folder / "prefs.json", ".bad").ok);
    // Following the link would have moved elsewhere and left the link dangling. Moving the link
    // keeps its target in place, under its own name.
    EXPECT_TRUE(std::filesystem::is_symlink(folder / "prefs.json.bad"));
    EXPECT_EQ(FileText(folder / "elsewhere"), "not ours");
}

TEST(FileIo, OnlyTemporaryFilesOfEndedProcessesAreRemovedAtStart) {
    TempFolder folder;
    std::filesystem::create_directories(folder / "GD");
    // A process that has come and gone: its id is free.
    const pid_t ended = ::fork();
    // The child must leave here at once, or it would run the rest of the test as well. Its id
    // stays taken until the parent has waited for it.
    if (ended == 0) _exit(0);
    ::waitpid(ended, nullptr, 0);
    const std::string dead = std::to_string(ended), alive = std::to_string(::getpid());
    // The form is a dot, the file's name, .tmp., a process id, a dot and a counter: for id 4321,
    // .RV.dat.tmp.4321.0. One lies in a subfolder, so the search has to go down.
    const std::vector<std::string> stale = {"GD/.RV.dat.tmp." + dead + ".0", ".prefs.json.tmp." + dead + ".12"};
    const std::vector<std::string> kept = {
        "GD/.RV.dat.tmp." + alive + ".1",  // a save of a running game
        "GD/RV.dat.tmp." + dead + ".0",    // not hidden: not one of ours
        "GD/.RV.dat.tmp." + dead,          // no counter
        "GD/.RV.dat.tmp.x" + dead + ".0",  // not a process id
        "GD/RV.dat",
    };
    for (const auto& name : stale) PutFile(folder / name, "half");
    for (const auto& name : kept) PutFile(folder / name, "keep");

    // The result is the number of files removed, here the two stale ones.
    EXPECT_EQ(RemoveStaleTempFiles(folder.Path()), 2);
    for (const auto& name : stale) EXPECT_FALSE(std::filesystem::exists(folder / name)) << name;
    for (const auto& name : kept) EXPECT_EQ(FileText(folder / name), "keep") << name;
    // A folder that does not exist yet, as on a first run, counts as nothing to remove.
    EXPECT_EQ(RemoveStaleTempFiles(folder / "missing"), 0);
}
