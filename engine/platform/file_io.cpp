#include "engine/platform/file_io.hpp"

#include <atomic>
#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <system_error>
#include <utility>

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include "engine/platform/browser.hpp"

namespace engine {

namespace {

// FaultAt reads this pair during a save; while the step is None, g_fault has no effect.
testing::AtomicWriteStep g_fault_step = testing::AtomicWriteStep::None;
testing::AtomicWriteFault g_fault = testing::AtomicWriteFault::Fail;
std::atomic<unsigned> g_temp_counter{0};

std::string SystemReason(int error_number) { return std::strerror(error_number); }

const char* KindOf(mode_t mode) {
    if (S_ISDIR(mode)) return "a folder";
    if (S_ISFIFO(mode)) return "a FIFO";
    if (S_ISCHR(mode)) return "a character device";
    if (S_ISBLK(mode)) return "a block device";
    if (S_ISSOCK(mode)) return "a socket";
    return "not a regular file";
}


WriteResult Failure(const std::filesystem::path& path, std::string_view what, std::string_view reason) {
    return {false, "cannot save " + path.string() + ": " + std::string(what) + ": " + std::string(reason)};
}

const char* StepName(testing::AtomicWriteStep step) {
    switch (step) {
        case testing::AtomicWriteStep::AfterTempWritten: return "after the temporary file was written";
        case testing::AtomicWriteStep::AfterFsync: return "after the temporary file was synced";
        case testing::AtomicWriteStep::BeforeRename: return "before the rename";
        case testing::AtomicWriteStep::None: break;
    }
    return "";
}

// True when a test asked this write to fail here; ends the process when it asked for a crash.
bool FaultAt(testing::AtomicWriteStep step) {
    if (g_fault_step != step || step == testing::AtomicWriteStep::None) return false;
    // _exit runs no destructors or exit handlers, so the temporary file stays on disk just as
    // after a kill.
    if (g_fault == testing::AtomicWriteFault::Exit) _exit(86);
    if (g_fault == testing::AtomicWriteFault::Abort) std::abort();
    return true;
}

// Writes all of bytes, going on after partial writes and interruptions.
int WriteAll(int fd, std::span<const std::byte> bytes) {
    std::size_t done = 0;
    while (done < bytes.size()) {
        // A write may take less than asked: if 4 of 10 bytes go out, the next round starts at
        // offset 4 with 6 left.
        ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return errno;
        if (n == 0) return EIO;  // no progress: treat as a short write rather than spin
        done += static_cast<std::size_t>(n);
    }
    return 0;
}

int FsyncRetrying(int fd) {
    while (::fsync(fd) != 0) {
        if (errno != EINTR) return errno;
    }
    return 0;
}

// Makes the rename itself durable; file systems that cannot sync a folder say EINVAL,
// and there is nothing more to do on them.
int SyncFolder(const std::filesystem::path& folder) {
    int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return errno;
    int error = FsyncRetrying(fd);
    ::close(fd);
    // The error was stored before the close, which may change errno.
    if (error == EINVAL || error == ENOTSUP) return 0;
    return error;
}

std::filesystem::path TempPathFor(const std::filesystem::path& folder, const std::filesystem::path& name) {
    // Hidden, next to the target so the rename stays inside one file system, and
    // unique per process and per write so two saves never share a temporary file.
    return folder / ("." + name.string() + ".tmp." + std::to_string(::getpid()) + "." +
                     std::to_string(g_temp_counter++));
}

// The latest outcome of each path saved in this process.
std::mutex g_outcomes_mutex;
// A vector, not a map, because the failed paths are reported in the order of their first save.
// Paths are compared as spelled, so a relative and an absolute path to one file are two entries.
std::vector<std::pair<std::filesystem::path, bool>> g_outcomes;

void RecordOutcome(const std::filesystem::path& path, bool ok) {
    std::lock_guard lock(g_outcomes_mutex);
    for (auto& [saved, last_ok] : g_outcomes) {
        if (saved == path) {
            last_ok = ok;
            return;
        }
    }
    g_outcomes.emplace_back(path, ok);
}

// What this process last read from or wrote to each data file, as the file stood then:
// enough to know, without reading it again, that a save would write the same bytes.
struct KnownContent {
    dev_t device = 0;
    ino_t inode = 0;
    off_t size = 0;
    timespec modified{};
    timespec changed{};
    std::uint64_t hash = 0;
};
std::mutex g_known_mutex;
std::vector<std::pair<std::filesystem::path, KnownContent>> g_known;

std::uint64_t HashOf(std::span<const std::byte> bytes) {
    std::uint64_t hash = 1469598103934665603ull;  // 64-bit FNV-1a
    for (std::byte b : bytes) hash = (hash ^ static_cast<std::uint8_t>(b)) * 1099511628211ull;
    return hash;
}

bool SameMoment(const timespec& a, const timespec& b) { return a.tv_sec == b.tv_sec && a.tv_nsec == b.tv_nsec; }

bool SameFile(const KnownContent& known, const struct stat& info) {
    return known.device == info.st_dev && known.inode == info.st_ino && known.size == info.st_size &&
           SameMoment(known.modified, info.st_mtim) && SameMoment(known.changed, info.st_ctim);
}

void Remember(const std::filesystem::path& path, const struct stat& info, std::span<const std::byte> bytes) {
    KnownContent known{info.st_dev, info.st_ino, info.st_size, info.st_mtim, info.st_ctim, HashOf(bytes)};
    std::lock_guard lock(g_known_mutex);
    for (auto& [file, content] : g_known) {
        if (file == path) {
            content = known;
            return;
        }
    }
    g_known.emplace_back(path, known);
}

// True when the regular file at path is, untouched since, what this process last read or
// wrote there, and that was bytes.
bool HoldsAlready(const std::filesystem::path& path, const struct stat& present, std::span<const std::byte> bytes) {
    if (!S_ISREG(present.st_mode) || static_cast<std::uintmax_t>(present.st_size) != bytes.size()) return false;
    std::lock_guard lock(g_known_mutex);
    for (const auto& [file, content] : g_known)
        if (file == path) return SameFile(content, present) && content.hash == HashOf(bytes);
    return false;
}

WriteResult WriteReplacing(const std::filesystem::path& path, std::span<const std::byte> bytes) {
    if (path.empty() || !path.has_filename()) return Failure(path, "checking the path", "no file name");
    std::filesystem::path folder = path.parent_path().empty() ? std::filesystem::path(".") : path.parent_path();

    // A FIFO, a device or a socket in the file's place is not the game's to replace (the rename
    // would, without a word; over a folder it fails by itself). A link is replaced by the file,
    // never written through.
    struct stat present {};
    if (::lstat(path.c_str(), &present) != 0) present = {};
    if (present.st_mode != 0 && !S_ISREG(present.st_mode) && !S_ISLNK(present.st_mode) &&
        !S_ISDIR(present.st_mode))
        return Failure(path, "checking the path", std::string("it is ") + KindOf(present.st_mode) + ", not a regular file");

    // A save of what the file already holds leaves it alone: the game saves its settings and
    // its record at every start and after most taps, and each real write costs two syncs of
    // the disk (the file and its folder), milliseconds that a frame waits on.
    if (HoldsAlready(path, present, bytes)) return {true, {}};

    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    if (ec) return Failure(path, "creating the folder " + folder.string(), ec.message());

    // A file left by an earlier process that had the same id (ids come round again) holds
    // the name: take the next one, never the other's file.
    std::filesystem::path temp;
    int fd = -1;
    for (int attempt = 0; attempt < 64 && fd < 0; ++attempt) {
        temp = TempPathFor(folder, path.filename());
        fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0644);
        if (fd < 0 && errno != EEXIST && errno != EINTR) break;
    }
    if (fd < 0) return Failure(path, "creating the temporary file " + temp.string(), SystemReason(errno));

    // From here on every failure closes and removes the temporary file, so only the old file remains.
    auto abandon = [&](std::string_view what, std::string_view reason) {
        if (fd >= 0) ::close(fd);
        ::unlink(temp.c_str());
        return Failure(path, what, reason);
    };

    if (int error = WriteAll(fd, bytes)) return abandon("writing " + temp.string(), SystemReason(error));
    if (FaultAt(testing::AtomicWriteStep::AfterTempWritten))
        return abandon("injected fault", StepName(testing::AtomicWriteStep::AfterTempWritten));
    if (int error = FsyncRetrying(fd)) return abandon("syncing " + temp.string(), SystemReason(error));
    if (FaultAt(testing::AtomicWriteStep::AfterFsync))
        return abandon("injected fault", StepName(testing::AtomicWriteStep::AfterFsync));
    int close_result = ::close(fd);
    fd = -1;
    if (close_result != 0) return abandon("closing " + temp.string(), SystemReason(errno));
    if (FaultAt(testing::AtomicWriteStep::BeforeRename))
        return abandon("injected fault", StepName(testing::AtomicWriteStep::BeforeRename));
    if (::rename(temp.c_str(), path.c_str()) != 0)
        return abandon("renaming " + temp.string() + " over it", SystemReason(errno));

    // The new file is in place; an unsynced folder could still lose the rename on power loss,
    // so the caller hears about it.
    if (int error = SyncFolder(folder)) return Failure(path, "syncing the folder " + folder.string(), SystemReason(error));
    struct stat written {};
    if (::lstat(path.c_str(), &written) == 0) Remember(path, written, bytes);
    return {true, {}};
}

}  // namespace

WriteResult WriteFileAtomic(const std::filesystem::path& path, std::span<const std::byte> bytes) {
    WriteResult result = WriteReplacing(path, bytes);
    RecordOutcome(path, result.ok);
    // In a web page the file is on disk only once the browser's storage holds it.
    if (result.ok) Browser::KeepSaves();
    return result;
}

WriteResult WriteFileAtomic(const std::filesystem::path& path, std::string_view text) {
    return WriteFileAtomic(path, std::as_bytes(std::span<const char>(text.data(), text.size())));
}

namespace {

std::string SizeText(std::size_t bytes) {
    if (bytes >= kMebibyte && bytes % kMebibyte == 0) return std::to_string(bytes / kMebibyte) + " MiB";
    return std::to_string(bytes) + " bytes";
}

}  // namespace

std::optional<std::vector<std::byte>> ReadFileBytes(const std::filesystem::path& path, const ReadLimits& limits,
                                                    std::string* error) {
    int fd = -1;
    auto fail = [&](const std::string& reason) -> std::optional<std::vector<std::byte>> {
        if (fd >= 0) ::close(fd);
        if (error) *error = "cannot read " + path.string() + ": " + reason;
        return std::nullopt;
    };
    // Without blocking: opening a FIFO for reading would wait for a writer for ever.
    const int flags = O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY | (limits.followLinks ? 0 : O_NOFOLLOW);
    do fd = ::open(path.c_str(), flags);
    while (fd < 0 && errno == EINTR);
    if (fd < 0 && errno == ELOOP && !limits.followLinks) {
        struct stat link {};
        if (::lstat(path.c_str(), &link) == 0 && S_ISLNK(link.st_mode))
            return fail("it is a link, and this file is never read through one");
    }
    if (fd < 0) return fail(SystemReason(errno));
    struct stat info {};
    if (::fstat(fd, &info) != 0) return fail(SystemReason(errno));
    if (!S_ISREG(info.st_mode)) return fail(std::string("it is ") + KindOf(info.st_mode) + ", not a regular file");
    if (static_cast<std::uintmax_t>(info.st_size) > limits.maxBytes)
        return fail("it holds " + std::to_string(info.st_size) + " bytes, more than the " + SizeText(limits.maxBytes) +
                    " such a file may hold");
    std::vector<std::byte> bytes;
    bytes.reserve(static_cast<std::size_t>(info.st_size));
    std::byte chunk[16384];
    for (;;) {
        ssize_t n = ::read(fd, chunk, sizeof chunk);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return fail(SystemReason(errno));
        if (n == 0) break;
        // A file that grows while it is read is held to the same bound.
        if (bytes.size() + static_cast<std::size_t>(n) > limits.maxBytes)
            return fail("it holds more than the " + SizeText(limits.maxBytes) + " such a file may hold");
        bytes.insert(bytes.end(), chunk, chunk + n);
    }
    // A data file (read never through a link) is remembered as read, so a save of the
    // same bytes is known to change nothing.
    if (!limits.followLinks && ::fstat(fd, &info) == 0) Remember(path, info, bytes);
    ::close(fd);
    return bytes;
}

std::optional<std::string> ReadFileText(const std::filesystem::path& path, const ReadLimits& limits,
                                        std::string* error) {
    auto bytes = ReadFileBytes(path, limits, error);
    if (!bytes) return std::nullopt;
    return std::string(reinterpret_cast<const char*>(bytes->data()), bytes->size());
}

std::vector<std::filesystem::path> FilesWhoseLastSaveFailed() {
    std::lock_guard lock(g_outcomes_mutex);
    std::vector<std::filesystem::path> failed;
    for (const auto& [path, ok] : g_outcomes)
        if (!ok) failed.push_back(path);
    return failed;
}

AsideResult MoveAside(const std::filesystem::path& path, const std::string& suffix) {
    namespace fs = std::filesystem;
    auto copy = [&](int number) {
        fs::path name = path;
        name += suffix;
        if (number > 0) name += "." + std::to_string(number);
        return name;
    };
    // Looks at the link itself, so a dangling link counts as present. Following it would report
    // nothing there, and a rename would then replace the link.
    auto present = [](const fs::path& p) {
        std::error_code ec;
        return fs::exists(fs::symlink_status(p, ec));
    };
    AsideResult result;
    result.kept = copy(0);
    std::error_code ec;
    // Make room from the top down, so no copy is ever renamed over another.
    const fs::path oldest = copy(kKeptAsideCopies - 1);
    if (present(oldest)) {
        if (!fs::remove(oldest, ec)) {
            result.error = "could not drop the oldest copy " + oldest.string() + ": " + ec.message();
            return result;
        }
        // Stays set even if a later step fails, so the caller can still report the loss.
        result.dropped = oldest;
    }
    // With 5 copies and suffix ".bad" this moves .bad.3 to .bad.4, .bad.2 to .bad.3, .bad.1 to
    // .bad.2 and .bad to .bad.1. Missing numbers are skipped. A failure stops here with the file
    // still at path and the higher copies already moved.
    for (int number = kKeptAsideCopies - 2; number >= 0; --number) {
        if (!present(copy(number))) continue;
        fs::rename(copy(number), copy(number + 1), ec);
        if (ec) {
            result.error = "could not move " + copy(number).string() + " to " + copy(number + 1).string() + ": " +
                           ec.message();
            return result;
        }
    }
    fs::rename(path, result.kept, ec);
    if (ec) {
        result.error = ec.message();
        return result;
    }
    result.ok = true;
    return result;
}

namespace {

// The process id in a temporary file name of ours (".NAME.tmp.PID.N"), or 0.
pid_t TempFileOwner(const std::string& name) {
    if (name.size() < 2 || name[0] != '.') return 0;
    const std::size_t counter = name.rfind('.');
    if (counter == std::string::npos || counter + 1 >= name.size()) return 0;
    // In ".prefs.json.tmp.4242.7" the last dot is at 20 and this one at 15; the four characters
    // before it are ".tmp" and the id between the dots is 4242. The check for 5 keeps the ".tmp"
    // comparison behind the leading dot.
    const std::size_t pid = name.rfind('.', counter - 1);
    if (pid == std::string::npos || pid < 5 || name.compare(pid - 4, 4, ".tmp") != 0) return 0;
    auto digits = [](const std::string& text) {
        // Ten digits hold the largest 32-bit counter, 4294967295, and still fit a long long, so
        // stoll cannot throw; ids above INT32_MAX are turned away afterwards.
        return !text.empty() && text.size() <= 10 && text.find_first_not_of("0123456789") == std::string::npos;
    };
    const std::string pidText = name.substr(pid + 1, counter - pid - 1);
    if (!digits(pidText) || !digits(name.substr(counter + 1))) return 0;
    const long long value = std::stoll(pidText);
    return value > 0 && value <= INT32_MAX ? static_cast<pid_t>(value) : 0;
}

// Signal 0 delivers nothing and just checks that the process exists; EPERM means it exists but
// belongs to someone else. Callers must rule out 0 first, because kill would take it as the
// caller's own process group.
bool ProcessRunning(pid_t pid) { return ::kill(pid, 0) == 0 || errno == EPERM; }

}  // namespace

int RemoveStaleTempFiles(const std::filesystem::path& folder) {
    namespace fs = std::filesystem;
    int removed = 0;
    std::error_code ec;
    // The game's files sit at most a couple of folders down; links are not followed.
    for (fs::recursive_directory_iterator it(folder, fs::directory_options::none, ec), end; !ec && it != end;
         it.increment(ec)) {
        // Entries directly in folder have depth 0, so a file at a/b/c/file (depth 3) is still
        // checked, but a folder at that depth is not entered.
        if (it.depth() >= 3) it.disable_recursion_pending();
        std::error_code entry_ec;
        // is_regular_file follows links, so a link to a regular file passes it and needs the
        // second test.
        if (!it->is_regular_file(entry_ec) || it->is_symlink(entry_ec)) continue;
        const pid_t owner = TempFileOwner(it->path().filename().string());
        // A file with this process's own id may belong to a save running on another thread.
        if (owner == 0 || owner == ::getpid() || ProcessRunning(owner)) continue;
        if (fs::remove(it->path(), entry_ec)) ++removed;
    }
    return removed;
}

namespace testing {

void ForgetSaveOutcomes() {
    std::lock_guard lock(g_outcomes_mutex);
    g_outcomes.clear();
}

void SetAtomicWriteFault(AtomicWriteStep step, AtomicWriteFault fault) {
    g_fault_step = step;
    g_fault = fault;
}

void ClearAtomicWriteFault() {
    g_fault_step = AtomicWriteStep::None;
    g_fault = AtomicWriteFault::Fail;
}

AtomicWriteFaultSetting CurrentAtomicWriteFault() { return {g_fault_step, g_fault}; }

}  // namespace testing

}  // namespace engine
