// One game per data folder: the lock keeps a second taker out while the first plays, and
// goes with the process that held it, however that process ended.
#include "engine/platform/data_folder_lock.hpp"

#include <gtest/gtest.h>

#include <csignal>
#include <string>

#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "tests/engine/platform/temp_folder.hpp"

// POSIX leaves this declaration to the program; posix_spawn below needs it to pass the environment
// on.
extern char** environ;

using namespace engine;
using platform_test::FileText;
using platform_test::PutFile;
using platform_test::TempFolder;

namespace {

// The tests compare this text for equality, so a change of wording in the lock's message has to be
// made here too.
std::string Busy(const std::filesystem::path& folder) {
    return "Another Bobbin is already playing with the data folder " + folder.string();
}

// Whether a take of the folder succeeds now (the lock it gets goes again at once).
bool Free(const std::filesystem::path& folder) {
    // The reason is dropped, so false means any refusal, not just a busy folder.
    std::string error;
    return DataFolderLock::Take(folder, error).has_value();
}

// A pipe whose ends close with it.
struct Pipe {
    // -1 marks an end that is not open. Closing puts it back, so the destructor does not close a
    // number the system may since have given to another file.
    int ends[2] = {-1, -1};
    Pipe() { EXPECT_EQ(::pipe(ends), 0); }
    ~Pipe() {
        CloseRead();
        CloseWrite();
    }
    // A copy would close the same two descriptors a second time.
    Pipe(const Pipe&) = delete;
    Pipe& operator=(const Pipe&) = delete;
    void CloseRead() {
        if (ends[0] >= 0) ::close(ends[0]);
        ends[0] = -1;
    }
    void CloseWrite() {
        if (ends[1] >= 0) ::close(ends[1]);
        ends[1] = -1;
    }
};

}  // namespace

TEST(DataFolderLock, MakesAMissingFolderAndItsLockFile) {
    TempFolder temp;
    // Two levels are missing, so Take has to make the parent as well.
    const std::filesystem::path folder = temp / "first" / "start";
    std::string error;

    std::optional<DataFolderLock> lock = DataFolderLock::Take(folder, error);

    ASSERT_TRUE(lock) << error;
    EXPECT_EQ(lock->File(), folder / "bobbin.lock");
    EXPECT_TRUE(std::filesystem::is_regular_file(folder / "bobbin.lock"));
    // The file stays empty: who holds the folder is not written in it.
    EXPECT_EQ(FileText(folder / "bobbin.lock"), "");
}

TEST(DataFolderLock, KeepsASecondTakeOutUntilTheHolderLetsGo) {
    TempFolder folder, other;
    std::string error;
    std::optional<DataFolderLock> first = DataFolderLock::Take(folder.Path(), error);
    ASSERT_TRUE(first) << error;

    // The second take comes from the same process. Classic fcntl record locks belong to the
    // process and would let it through, so they could not pass this check alone.
    EXPECT_FALSE(DataFolderLock::Take(folder.Path(), error));
    EXPECT_EQ(error, Busy(folder.Path()));

    // Moved on, the lock stays held: the moved-from one lets nothing go.
    DataFolderLock moved = std::move(*first);
    // This destroys the moved-from lock while moved is still in use.
    first.reset();
    EXPECT_FALSE(Free(folder.Path()));

    // Given another folder's lock, it lets its own go and holds the other.
    std::optional<DataFolderLock> second = DataFolderLock::Take(other.Path(), error);
    ASSERT_TRUE(second) << error;
    moved = std::move(*second);
    EXPECT_TRUE(Free(folder.Path()));
    EXPECT_FALSE(Free(other.Path()));
}

TEST(DataFolderLock, AnotherProcessIsKeptOutAndAKilledHolderLeavesNothingStale) {
    TempFolder folder;
    // Both pipes must exist before the fork to be shared. The child answers with one byte on held;
    // nothing is ever written to release, so reading it just keeps the child waiting.
    Pipe held, release;
    const pid_t holder = ::fork();
    if (holder == 0) {
        // The child takes the lock, says so, and holds it until it is killed.
        std::string error;
        std::optional<DataFolderLock> lock = DataFolderLock::Take(folder.Path(), error);
        const char said = lock ? 'y' : 'n';
        if (::write(held.ends[1], &said, 1) != 1) _exit(2);
        char never;
        // With its own copy of the write end open, the child would never see the pipe close.
        // Without it, read returns 0 once the parent is gone, and the child exits instead of
        // lingering with the lock.
        release.CloseWrite();
        while (::read(release.ends[0], &never, 1) != 0) {
        }
        _exit(0);
    }
    ASSERT_GT(holder, 0);
    char said = 0;
    // This read blocks until the child has answered, so the parent's take cannot run before the
    // child's.
    ASSERT_EQ(::read(held.ends[0], &said, 1), 1);
    ASSERT_EQ(said, 'y');

    std::string error;
    EXPECT_FALSE(DataFolderLock::Take(folder.Path(), error));
    EXPECT_EQ(error, Busy(folder.Path()));

    ::kill(holder, SIGKILL);
    int status = 0;
    // Waiting first means the child has really ended, with its descriptors closed, before the
    // folder is tried again.
    ASSERT_EQ(::waitpid(holder, &status, 0), holder);
    // Death by signal shows that no destructor ran in the child, so the lock was not let go by its
    // own code.
    ASSERT_TRUE(WIFSIGNALED(status));
    EXPECT_TRUE(Free(folder.Path())) << "the killed process's lock stayed";
}

TEST(DataFolderLock, AProgramStartedMeanwhileDoesNotKeepTheFolder) {
    TempFolder folder;
    std::string error;
    std::optional<DataFolderLock> lock = DataFolderLock::Take(folder.Path(), error);
    ASSERT_TRUE(lock) << error;

    // A program that lives until its input closes, started while the lock is held.
    Pipe input;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, input.ends[0], STDIN_FILENO);
    // The shell must not keep the write end, or its read would never see the input close and the
    // waitpid at the end would hang.
    posix_spawn_file_actions_addclose(&actions, input.ends[1]);
    char sh[] = "/bin/sh", dash_c[] = "-c", body[] = "read line";
    char* argv[] = {sh, dash_c, body, nullptr};
    pid_t child = 0;
    ASSERT_EQ(::posix_spawn(&child, "/bin/sh", &actions, nullptr, argv, environ), 0);
    posix_spawn_file_actions_destroy(&actions);
    input.CloseRead();

    lock.reset();
    // A started program inherits descriptors that are not marked close-on-exec. One belonging to
    // the lock could keep the folder taken for as long as the shell lives, even after the reset.
    EXPECT_TRUE(Free(folder.Path())) << "the started program holds the lock";

    // Closing the last write end ends the shell's read, so this has to come before the wait.
    input.CloseWrite();
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
}

TEST(DataFolderLock, RefusesALockFileThatIsNotAPlainFileWithoutWaitingOrFollowing) {
    struct Case {
        const char* name;
        // The setup puts something unusual at lock; aside is the link's target and goes unused by
        // the folder and FIFO rows.
        void (*make)(const std::filesystem::path& lock, const std::filesystem::path& aside);
        const char* reason;
    };
    const Case cases[] = {
        {"a link to a file", [](const auto& lock, const auto& aside) {
             PutFile(aside, "keep");
             std::filesystem::create_symlink(aside, lock);
         }, "it is a link"},
        {"a link to nothing", [](const auto& lock, const auto& aside) { std::filesystem::create_symlink(aside, lock); },
         "it is a link"},
        {"a folder", [](const auto& lock, const auto&) { std::filesystem::create_directory(lock); },
         "it is not a regular file"},
        {"a FIFO", [](const auto& lock, const auto&) { ASSERT_EQ(::mkfifo(lock.c_str(), 0644), 0); },
         "it is not a regular file"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempFolder folder;
        const std::filesystem::path lock = folder / "bobbin.lock", aside = folder / "elsewhere";
        c.make(lock, aside);
        // For the link to nothing this is false, so a Take that created its file through the link
        // would make aside appear and fail the comparison below. For the link to a file it is
        // true, and the text is compared as well.
        const bool asideExisted = std::filesystem::exists(aside);
        std::string error;

        EXPECT_FALSE(DataFolderLock::Take(folder.Path(), error));
        EXPECT_EQ(error, lock.string() + ": cannot lock the data folder: " + c.reason);
        EXPECT_EQ(std::filesystem::exists(aside), asideExisted) << "the link was followed";
        if (asideExisted) {
            EXPECT_EQ(FileText(aside), "keep");
        }
    }
}

TEST(DataFolderLock, RefusesAFolderThatIsAFile) {
    TempFolder temp;
    const std::filesystem::path folder = temp / "save";
    PutFile(folder, "keep");
    std::string error;

    EXPECT_FALSE(DataFolderLock::Take(folder, error));
    // rfind from position 0 matches only at the start, so this checks the prefix and leaves the
    // system's own reason after it open.
    EXPECT_EQ(error.rfind(folder.string() + ": cannot make the data folder: ", 0), 0u) << error;
    EXPECT_EQ(FileText(folder), "keep");
}
