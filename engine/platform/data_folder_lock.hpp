// One game per data folder: a run holds an exclusive lock on the file bobbin.lock in the
// folder for as long as it plays, so a second game on the same folder cannot overwrite
// the first's saves (or have its own overwritten). The lock is the kernel's (flock), so it
// goes with the process however the process ends: a kill leaves nothing stale behind. The
// file itself stays, empty; only a lock held on it means a game is playing.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

namespace engine {

class DataFolderLock {
public:
    static constexpr std::string_view kFileName = "bobbin.lock";

    // Takes the folder's lock, making the folder and its lock file when they are missing (a
    // first start). Never waits and never follows a link. Nullopt, with `error` the one line
    // that says why, when another process holds the lock ("Another Bobbin is already playing
    // with the data folder DIR"), or when the folder or its lock file cannot be had (the lock
    // file a link or not a regular file, the folder not writable).
    static std::optional<DataFolderLock> Take(const std::filesystem::path& folder, std::string& error);

    DataFolderLock(DataFolderLock&& other) noexcept;
    DataFolderLock& operator=(DataFolderLock&& other) noexcept;
    DataFolderLock(const DataFolderLock&) = delete;
    DataFolderLock& operator=(const DataFolderLock&) = delete;
    ~DataFolderLock();  // lets the lock go

    // The lock file (the folder joined with kFileName).
    const std::filesystem::path& File() const { return _file; }

private:
    DataFolderLock(int fd, std::filesystem::path file) : _fd(fd), _file(std::move(file)) {}
    void Release();

    int _fd = -1;
    std::filesystem::path _file;
};

}  // namespace engine
