// The one way the game saves a file: a crash or a full disk mid-save leaves the
// old file whole, and every failure comes back to the caller with its reason.
#pragma once

#include <cstddef>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// The outcome of a save; error names the path and the system's reason.
struct WriteResult {
    bool ok = false;
    std::string error;  // empty when ok
    explicit operator bool() const { return ok; }
};

// Replaces the file at path with bytes, crash-safely: writes a temporary file in
// the same folder, syncs it, renames it over the old one, syncs the folder.
// Creates the folder and its parents when missing. On failure the temporary
// file is removed and the old file is untouched.
WriteResult WriteFileAtomic(const std::filesystem::path& path, std::span<const std::byte> bytes);
// The same, for text.
WriteResult WriteFileAtomic(const std::filesystem::path& path, std::string_view text);

// What a read takes besides a regular file: how large it may be, and whether a link is
// followed to it. The data folder's files are never read through a link (a planted link
// would hand some other file to the game, and from there to the outbox); the assets may be
// links, as a package lays them out. Whatever the rule, only a regular file is read, and it
// is opened without blocking: a FIFO, a device or a folder is refused at once.
struct ReadLimits {
    std::size_t maxBytes = 0;  // a larger file is refused
    bool followLinks = false;
};

inline constexpr std::size_t kMebibyte = std::size_t{1} << 20;

// A file of the data folder that may hold at most maxBytes: never read through a link.
constexpr ReadLimits DataFileLimits(std::size_t maxBytes) { return {maxBytes, false}; }
// A file the game ships (a scene, a template, a picture, a play script): 64 MiB at most,
// which no shipped file comes near; links are followed.
inline constexpr ReadLimits kAssetLimits{64 * kMebibyte, true};

// The whole file, or nullopt with one line saying why in *error (when error is not null):
// "cannot read PATH: REASON".
std::optional<std::vector<std::byte>> ReadFileBytes(const std::filesystem::path& path, const ReadLimits& limits,
                                                    std::string* error = nullptr);
// The whole file as text, or nullopt with the reason in *error.
std::optional<std::string> ReadFileText(const std::filesystem::path& path, const ReadLimits& limits,
                                        std::string* error = nullptr);

// The paths whose latest WriteFileAtomic in this process failed, in the order of
// their first save; a later successful save of a path takes it off the list. The
// program's exit status tells the player's shell when what the game last wanted
// on disk is not there.
std::vector<std::filesystem::path> FilesWhoseLastSaveFailed();

// A damaged file kept for a look later: where it went, and the oldest copy that
// made room for it, if one had to go.
struct AsideResult {
    bool ok = false;
    std::filesystem::path kept;     // path + suffix
    std::filesystem::path dropped;  // empty when nothing was dropped
    std::string error;              // empty when ok
};

// How many damaged copies of one file are kept: suffix, suffix.1 ... suffix.(N-1).
constexpr int kKeptAsideCopies = 5;

// Moves the file at path to path + suffix. Older copies move up one number first
// (suffix to suffix.1, suffix.1 to suffix.2, ...), so every earlier copy is kept
// until kKeptAsideCopies are there; then the oldest one is dropped. Links are moved,
// never followed.
AsideResult MoveAside(const std::filesystem::path& path, const std::string& suffix);

// Removes the temporary files that a killed save left in folder and its
// sub-folders (the hidden ".NAME.tmp.PID.N" files of WriteFileAtomic) whose process
// is no longer running; returns how many went. Nothing else is touched and links
// are not followed.
int RemoveStaleTempFiles(const std::filesystem::path& folder);

namespace testing {

// Forgets the saves recorded for FilesWhoseLastSaveFailed.
void ForgetSaveOutcomes();

// The points inside WriteFileAtomic where a test can stop it.
enum class AtomicWriteStep {
    None,              // no fault
    AfterTempWritten,  // the bytes are in the temporary file, not yet synced
    AfterFsync,        // the temporary file is synced, still open
    BeforeRename,      // the temporary file is synced and closed, the old file still in place
};

// What happens at the chosen step.
enum class AtomicWriteFault {
    Fail,   // the write reports an error there, as a failing system call would
    Exit,   // the process ends at once (_exit), as a killed app would
    Abort,  // the process crashes (abort)
};

// Stops every WriteFileAtomic at step until cleared (step None clears it).
void SetAtomicWriteFault(AtomicWriteStep step, AtomicWriteFault fault = AtomicWriteFault::Fail);
// Writes run normally again.
void ClearAtomicWriteFault();

// The fault set now (step None while writes run normally).
struct AtomicWriteFaultSetting {
    AtomicWriteStep step = AtomicWriteStep::None;
    AtomicWriteFault fault = AtomicWriteFault::Fail;
};
AtomicWriteFaultSetting CurrentAtomicWriteFault();

}  // namespace testing

}  // namespace engine
