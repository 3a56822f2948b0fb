// Tap plan: the taps a bot makes to win a level, found by the level solver in the
// real headless game and kept for the rest of the run.
#pragma once

#include <string>
#include <vector>

// The fewest winning order of scissor names ("Scissor_Red", ...) for a level template
// ("Level3"); empty when the level cannot be won or fails to load. Solved once per template per run,
// in worlds of the solver's own: the game's clock and random stream are left as they were.
std::vector<std::string> PlannedTaps(const std::string& templateName);
// The same for a template index (3 is "Level3").
std::vector<std::string> PlannedTaps(int templateIndex);
// Why a template solved by PlannedTaps could not be loaded (the file and its fault);
// empty when it loaded or has not been solved.
std::string PlanLoadError(const std::string& templateName);
