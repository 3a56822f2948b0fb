/*
 * Keeps the one journal that the test components write to, registers those components under their
 * type names, and makes temporary files and folders that are removed when the program ends.
 */
#include "tests/support/recorder.hpp"

#include <atomic>
#include <filesystem>
#include <fstream>

#include <unistd.h>

namespace testing_support {

std::vector<std::string>& Journal() {
    static std::vector<std::string> journal;
    return journal;
}

void Note(const std::string& entry) { Journal().push_back(entry); }

void RegisterTestComponents() {
    auto& registry = engine::ComponentRegistry::Shared();
    registry.Register<Recorder>("Recorder");
    registry.Register<EarlyRecorder>("EarlyRecorder");
    registry.Register<MiddleRecorder>("MiddleRecorder");
    registry.Register<Linker>("Linker");
}

namespace {
// Removes every folder the tests made when the test program ends.
struct TempDirs {
    std::vector<std::filesystem::path> made;
    ~TempDirs() {
        // With an error_code, remove_all reports a folder it cannot remove here instead of
        // throwing out of the destructor.
        std::error_code ignored;
        for (const auto& dir : made) std::filesystem::remove_all(dir, ignored);
    }
};
TempDirs& Made() {
    static TempDirs dirs;
    return dirs;
}
}  // namespace

std::string MakeTempDir() {
    static std::atomic<int> counter{0};
    auto dir = std::filesystem::temp_directory_path() /
               ("bobbin-test-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
    // A process id can come round again, so a folder left by an earlier run is cleared first.
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    Made().made.push_back(dir);
    return dir.string();
}

std::string WriteTempFile(const std::string& name, const std::string& text) {
    auto path = std::filesystem::path(MakeTempDir()) / name;
    std::filesystem::create_directories(path.parent_path());
    // The temporary stream closes at the end of this statement, so the text is written out before
    // the path is returned.
    std::ofstream(path) << text;
    return path.string();
}

}  // namespace testing_support
