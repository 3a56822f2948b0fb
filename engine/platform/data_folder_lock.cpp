#include "engine/platform/data_folder_lock.hpp"

#include <cerrno>
#include <cstring>
#include <utility>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace engine {

namespace {

// Opens the lock file for nothing but its lock: read-only (a lock never writes, and a folder
// the player cannot write still locks through a lock file already there), created when
// missing, never through a link, never waiting on a FIFO or device put in its place, and not
// handed on to a program the game starts, which would hold the folder after the game is gone.
int OpenLockFile(const std::filesystem::path& file, std::string& reason) {
    const int fd = ::open(file.c_str(), O_RDONLY | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0644);
    if (fd < 0) {
        reason = errno == ELOOP ? "it is a link" : errno == EISDIR ? "it is not a regular file" : std::strerror(errno);
        return -1;
    }
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        reason = "it is not a regular file";
        ::close(fd);
        return -1;
    }
    return fd;
}

}  // namespace

std::optional<DataFolderLock> DataFolderLock::Take(const std::filesystem::path& folder, std::string& error) {
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    if (ec) {
        error = folder.string() + ": cannot make the data folder: " + ec.message();
        return std::nullopt;
    }
    std::filesystem::path file = folder / kFileName;
    std::string reason;
    const int fd = OpenLockFile(file, reason);
    if (fd < 0) {
        error = file.string() + ": cannot lock the data folder: " + reason;
        return std::nullopt;
    }
    int locked;
    do locked = ::flock(fd, LOCK_EX | LOCK_NB);
    while (locked != 0 && errno == EINTR);
    if (locked != 0) {
        const int why = errno;
        ::close(fd);
        error = why == EWOULDBLOCK ? "Another Bobbin is already playing with the data folder " + folder.string()
                                   : file.string() + ": cannot lock the data folder: " + std::strerror(why);
        return std::nullopt;
    }
    return DataFolderLock(fd, std::move(file));
}

DataFolderLock::DataFolderLock(DataFolderLock&& other) noexcept
    : _fd(std::exchange(other._fd, -1)), _file(std::move(other._file)) {}

DataFolderLock& DataFolderLock::operator=(DataFolderLock&& other) noexcept {
    if (this != &other) {
        Release();
        _fd = std::exchange(other._fd, -1);
        _file = std::move(other._file);
    }
    return *this;
}

DataFolderLock::~DataFolderLock() { Release(); }

// Closing the only descriptor of the open file lets the kernel drop the lock.
void DataFolderLock::Release() {
    if (_fd >= 0) ::close(_fd);
    _fd = -1;
}

}  // namespace engine
