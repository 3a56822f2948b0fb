#include "game/puzzle/tap_plan.hpp"

#include <map>
#include <mutex>

#include "engine/core/log.hpp"
#include "game/puzzle/level_solver.hpp"

namespace {

struct Solved {
    std::vector<std::string> taps;
    std::string loadError;
};

std::mutex& Guard() {
    static std::mutex guard;
    return guard;
}

std::map<std::string, Solved>& SolvedLevels() {
    static std::map<std::string, Solved> solved;
    return solved;
}

}  // namespace

std::vector<std::string> PlannedTaps(const std::string& templateName) {
    std::lock_guard<std::mutex> lock(Guard());
    auto found = SolvedLevels().find(templateName);
    if (found != SolvedLevels().end()) return found->second.taps;
    LevelSolution solution = SolveLevel(templateName);
    // A template that does not load is the bot's failure once it reaches that level; the
    // bot says so then, with this reason.
    if (solution.ok && !solution.winnable) engine::Log::Warning("autoplay: " + templateName + " cannot be won");
    Solved solved{solution.fewestOrder, solution.ok ? "" : solution.error};
    return SolvedLevels().emplace(templateName, std::move(solved)).first->second.taps;
}

std::vector<std::string> PlannedTaps(int templateIndex) { return PlannedTaps("Level" + std::to_string(templateIndex)); }

std::string PlanLoadError(const std::string& templateName) {
    std::lock_guard<std::mutex> lock(Guard());
    auto found = SolvedLevels().find(templateName);
    return found == SolvedLevels().end() ? "" : found->second.loadError;
}
