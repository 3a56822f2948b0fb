// Places of the benchmark program's own in the temporary folder, named after what they
// are for and the process, so programs run side by side keep apart, and removed when
// done, so runs leave nothing behind.
#pragma once

#include <filesystem>
#include <string>
#include <system_error>

#include <unistd.h>

namespace bench {

// The temporary folder's "bobbin-bench-<what>-<process id>".
inline std::filesystem::path OwnPath(const std::string& what) {
    return std::filesystem::temp_directory_path() / ("bobbin-bench-" + what + "-" + std::to_string(::getpid()));
}

// That place as a folder, made at once and removed with all it holds when the object goes.
class OwnFolder {
public:
    explicit OwnFolder(const std::string& what) : _path(OwnPath(what)) { std::filesystem::create_directories(_path); }
    ~OwnFolder() {
        std::error_code ignored;
        std::filesystem::remove_all(_path, ignored);
    }
    OwnFolder(const OwnFolder&) = delete;
    OwnFolder& operator=(const OwnFolder&) = delete;
    const std::filesystem::path& Path() const { return _path; }

private:
    std::filesystem::path _path;
};

}  // namespace bench
