/*
 * Finds a level's taps with the solver and keeps the answers in one map shared by all callers, so
 * a level is solved once per run.
 */
#include "game/puzzle/autoplay.hpp"

#include <map>
#include <mutex>

#include "engine/core/log.hpp"
#include "game/puzzle/level_solver.hpp"

std::vector<std::string> AutoplayTaps(const std::string& templateName) {
    static std::mutex guard;
    static std::map<std::string, std::vector<std::string>> solved;
    std::lock_guard<std::mutex> lock(guard);
    auto found = solved.find(templateName);
    if (found != solved.end()) return found->second;
    LevelSolution solution = SolveLevel(templateName);
    if (!solution.ok) engine::Log::Error("autoplay: " + solution.error);
    else if (!solution.winnable) engine::Log::Warning("autoplay: " + templateName + " cannot be won");
    // Failed and unwinnable results are stored too, so their message is logged once and later
    // calls return the same list.
    return solved.emplace(templateName, solution.fewestOrder).first->second;
}

std::vector<std::string> AutoplayTaps(int templateIndex) { return AutoplayTaps("Level" + std::to_string(templateIndex)); }
