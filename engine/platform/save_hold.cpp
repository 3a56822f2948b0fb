#include "engine/platform/save_hold.hpp"

#include <utility>
#include <vector>

namespace engine {

namespace {

int g_depth = 0;
std::vector<std::pair<std::string, std::function<void()>>> g_held;  // by the file's first save

}  // namespace

SaveHold::SaveHold() { ++g_depth; }

SaveHold::~SaveHold() {
    if (--g_depth > 0) return;
    // A write may save again (a failure's report, a write that saves another file): those
    // go straight through, the hold being over.
    std::vector<std::pair<std::string, std::function<void()>>> held;
    held.swap(g_held);
    for (auto& [file, write] : held) write();
}

bool SaveHold::Holding() { return g_depth > 0; }

void SaveHold::WriteOrHold(const std::string& file, std::function<void()> write) {
    if (g_depth == 0) {
        write();
        return;
    }
    for (auto& [heldFile, heldWrite] : g_held)
        if (heldFile == file) {
            heldWrite = std::move(write);
            return;
        }
    g_held.emplace_back(file, std::move(write));
}

}  // namespace engine
