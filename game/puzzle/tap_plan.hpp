// Tap plan: the taps a bot makes to win each level, found by the level solver in the
// real headless game and kept by the bot for the rest of its run.
#pragma once

#include <map>
#include <string>
#include <vector>

class TapPlan {
public:
    // The fewest winning order of scissor names ("Scissor_Red", ...) for a level template
    // ("Level3"); empty when the level cannot be won or fails to load. Solved once per template,
    // in worlds of the solver's own: the game's clock and random stream are left as they were.
    const std::vector<std::string>& Taps(const std::string& templateName);
    // The same for a template index (3 is "Level3").
    const std::vector<std::string>& Taps(int templateIndex);
    // Why a template solved by Taps could not be loaded (the file and its fault);
    // empty when it loaded or has not been solved.
    std::string LoadError(const std::string& templateName) const;

private:
    struct Solved {
        std::vector<std::string> taps;
        std::string loadError;
    };
    std::map<std::string, Solved> _solved;
};
