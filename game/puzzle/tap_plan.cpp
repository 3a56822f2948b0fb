#include "game/puzzle/tap_plan.hpp"

#include "engine/core/log.hpp"
#include "game/puzzle/level_solver.hpp"

const std::vector<std::string>& TapPlan::Taps(const std::string& templateName) {
    auto found = _solved.find(templateName);
    if (found != _solved.end()) return found->second.taps;
    LevelSolution solution = SolveLevel(templateName);
    // A template that does not load is the bot's failure once it reaches that level; the
    // bot says so then, with this reason.
    if (solution.ok && !solution.winnable) engine::Log::Warning("autoplay: " + templateName + " cannot be won");
    Solved solved{solution.fewestOrder, solution.ok ? "" : solution.error};
    return _solved.emplace(templateName, std::move(solved)).first->second.taps;
}

const std::vector<std::string>& TapPlan::Taps(int templateIndex) { return Taps("Level" + std::to_string(templateIndex)); }

std::string TapPlan::LoadError(const std::string& templateName) const {
    auto found = _solved.find(templateName);
    return found == _solved.end() ? "" : found->second.loadError;
}
