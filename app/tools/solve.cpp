// bobbin-solve: searches the orders of taps of level templates in the real headless game.
//   bobbin-solve TEMPLATE...   a template name ("Level3") or a file path per argument
// Prints a progress line per template, then a table; exits 1 when some template cannot be won.
#include <CLI/CLI.hpp>

#include <cstdio>
#include <iostream>
#include <string>
#include <vector>

#include "engine/core/log.hpp"
#include "game/game_setup.hpp"
#include "game/puzzle/level_solver.hpp"

namespace {
// Solves each template named on the command line and reports it twice: on a line when its own
// search ends, and in a Markdown table once all are done. Each LevelSolution from SolveLevel feeds
// the progress line, where Join writes out the orders of taps, and is then kept for the table. A
// template that fails to solve sets the exit status but does not stop those after it.
std::string Join(const std::vector<std::string>& names) {
    std::string out;
    for (const std::string& name : names) out += (out.empty() ? "" : " ") + name;
    return out.empty() ? "(none)" : out;
}
}  // namespace

int main(int argc, char** argv) {
    CLI::App cli{"bobbin-solve: can Bobbin's levels be won, and in how few taps"};
    cli.set_version_flag("--version", std::string("bobbin-solve ") + BOBBIN_VERSION);
    std::vector<std::string> templates;
    SolveOptions options;
    cli.add_option("templates", templates, "Level template names (Level3) or file paths")->required();
    cli.add_option("--seed", options.seed, "Seed of the shared random sequence for every replay");
    cli.add_option("--max-states", options.maxStates, "Distinct states to explore per template before giving up");
    try {
        cli.parse(argc, argv);
    } catch (const CLI::Success& e) {
        return cli.exit(e);  // --help, --version
    } catch (const CLI::ParseError& e) {
        cli.exit(e);
        // Keeps a mistaken command line apart from status 1, which stands for a failed set-up, an
        // error in solving or a level not won.
        return 2;
    }

    game::RegisterGameComponents();
    if (!game::ReadGameLayerNames()) return 1;

    std::vector<LevelSolution> solutions;
    int status = 0;
    for (const std::string& name : templates) {
        LevelSolution s = SolveLevel(name, options);
        if (!s.ok) {
            engine::Log::Error(s.error);
            status = 1;
        } else {
            // A win in two taps might read "Level3: won in 2 (Red Blue), 14 states".
            std::cout << name << ": " << (s.winnable ? "won in " + std::to_string(s.fewestTaps) + " (" + Join(s.fewestOrder) + ")"
                                                     : std::string("cannot be won"))
                      << ", " << s.states << " states" << (s.complete ? "" : " (search cut short)");
            if (s.hasDeadEnd) std::cout << ", dead end after " << Join(s.deadEndOrder);
            if (s.restCapHit) std::cout << ", some tap never came to rest";
            // endl rather than a newline character: the flush shows this result before the next
            // search starts, even through a pipe.
            std::cout << std::endl;
            if (!s.winnable) status = 1;
        }
        // Failed solutions are stored as well, because the table pairs solutions[i] with
        // templates[i]. The move comes last, after every use of s.
        solutions.push_back(std::move(s));
    }

    // The leading newline leaves a blank line, which sets the table apart from the progress lines.
    std::cout << "\n| template | winnable | fewest taps | wrong first taps | dead end | simulated s |\n"
              << "|---|---|---|---|---|---|\n";
    for (std::size_t i = 0; i < templates.size(); ++i) {
        const LevelSolution& s = solutions[i];
        char seconds[32];
        std::snprintf(seconds, sizeof seconds, "%.1f", s.simulatedSeconds);
        // ok is tested before winnable, so a template that failed shows "error" and not "no".
        std::cout << "| " << templates[i] << " | " << (!s.ok ? "error" : s.winnable ? "yes" : "no") << " | "
                  << (s.winnable ? std::to_string(s.fewestTaps) : "-") << " | " << s.wrongFirstTaps << "/" << s.firstTaps
                  << " | " << (s.hasDeadEnd ? "yes" : "no") << " | " << seconds << " |\n";
    }
    return status;
}
