// bobbin-author: the level author's tools.
//   bobbin-author align FILE...   aligns every scissor's aim marker and name, and writes the file back
//   bobbin-author save FILE       prints the player record a save file holds
//   bobbin-author check TEMPLATE... checks markers aligned, names from colours, every scissor aimed at
//                                 something, the level solvable and its win not a matter of when
//                                 each tap comes; one line per problem
#include <CLI/CLI.hpp>

#include <cstdio>
#include <fstream>
#include <iostream>
#include <sstream>

#include "engine/core/log.hpp"
#include "engine/platform/file_io.hpp"
#include "game/data/nrbf_codec.hpp"
#include "game/game_setup.hpp"
#include "engine/core/world.hpp"
#include "engine/data/scene_file.hpp"
#include "engine/physics/physics_world.hpp"
#include "engine/tween/tween_system.hpp"
#include "game/puzzle/level_alignment.hpp"
#include "game/puzzle/level_solver.hpp"
#include "game/puzzle/scissor.hpp"
#include "game/puzzle/win_checker.hpp"

namespace {
int PrintSave(const std::string& path) {
    std::string error;
    auto bytes = engine::ReadFileBytes(path, &error);
    if (!bytes) {
        engine::Log::Error(error);
        return 1;
    }
    const auto* data = reinterpret_cast<const std::uint8_t*>(bytes->data());
    auto decoded = Halvane::Scripts::Managers::DecodeGameData({data, bytes->size()});
    if (!decoded.data) {
        engine::Log::Error(path + ": " + decoded.error);
        return 1;
    }
    const auto& d = *decoded.data;
    std::cout << "Version " << d.Version << "\nLevel " << d.Level << "\nCoins " << d.Coins << "\nHighScore "
              << d.HighScore << "\nDayCount " << d.DayCount << "\nLastLogin " << (d.LastLogin ? *d.LastLogin : "(none)")
              << "\n";
    return 0;
}
// How much later than at once the winning order is also played.
constexpr float kLaterTaps[] = {0.35f, 0.8f, 1.45f};

// The problems of one level, each a line naming the level; none when it is fit to ship.
std::vector<std::string> CheckLevel(const std::string& name) {
    std::vector<std::string> problems;
    std::string error;
    const nlohmann::json document = ReadLevelDocument(name, &error);
    if (document.is_null()) return {error};

    LevelAlignment aligned = AlignLevelDocument(nlohmann::ordered_json::parse(document.dump()), name);
    if (!aligned.ok) return {aligned.error};
    if (aligned.changed != 0)
        problems.push_back(name + ": " + std::to_string(aligned.changed) +
                           " scissors are not aligned (run bobbin-author align on the file)");

    {
        engine::World world;
        world.AddSystem<engine::PhysicsWorld>();
        engine::TweenSystem::Of(world);
        world.CreateObject("WinChecker")->AddComponent<WinChecker>();
        engine::FileLoadResult loaded = engine::LoadDocumentAsTemplates(world, document, name);
        if (!loaded.Ok()) return {loaded.error};
        world.PromoteTemplates(loaded.roots);
        engine::PhysicsWorld* physics = engine::PhysicsWorld::Of(world);
        physics->SyncTransforms();
        for (Scissor* scissor : world.FindObjectsOfType<Scissor>()) {
            const std::string at = name + ": " + scissor->Object()->Name() + ": ";
            const std::string expected = "Scissor_" + ColorName(scissor->color);
            if (scissor->Object()->Name() != expected) problems.push_back(at + "should be named " + expected);
            if (scissor->visualize && scissor->visualize->Object()->Name() != expected + "_Hit")
                problems.push_back(at + "its aim marker should be named " + expected + "_Hit");
            const engine::Transform& t = scissor->GetTransform();
            bool reaches = physics->RayCast(t.Position(), t.Forward(), Scissor::kAimDistance, Scissor::AimMask()).has_value();
            if (!reaches && scissor->visualize) {
                const glm::vec3 toMarker = scissor->visualize->Position() - t.Position();
                const float distance = glm::length(toMarker);
                reaches = distance > 0.0f &&
                          physics->RayCast(t.Position(), toMarker / distance, distance, Scissor::AimMask()).has_value();
            }
            if (!reaches) problems.push_back(at + "its aim reaches nothing");
        }
    }

    LevelSolution solution = SolveLevel(document, name);
    if (!solution.ok) problems.push_back(solution.error);
    else if (!solution.winnable) problems.push_back(name + ": no order of taps wins the level");
    else {
        // Moving props must not make a puzzle of timing: the winning order still wins when
        // each tap comes a while after the board has come to rest, as a player's would.
        for (float delay : kLaterTaps) {
            SolveOptions later;
            later.tapDelay = delay;
            const LevelReplay replay = ReplayTaps(document, name, solution.fewestOrder, later);
            if (!replay.won) {
                char seconds[16];
                std::snprintf(seconds, sizeof seconds, "%.2f", delay);
                problems.push_back(name + ": the winning order loses when each tap waits " + seconds +
                                   " s longer (timing decides it)");
            }
        }
    }
    return problems;
}

}  // namespace

int main(int argc, char** argv) {
    CLI::App cli{"bobbin-author: tools for Bobbin's level files"};
    cli.require_subcommand(1);
    std::vector<std::string> files;
    bool dry_run = false;
    CLI::App* align = cli.add_subcommand("align", "Place every scissor's aim marker and name it from its colour");
    align->add_option("files", files, "Level or template files")->required()->check(CLI::ExistingFile);
    align->add_flag("--dry-run", dry_run, "Report what would change without writing");
    std::string save_file;
    CLI::App* save = cli.add_subcommand("save", "Print the player record a save file (RV.dat) holds");
    save->add_option("file", save_file, "The save file")->required()->check(CLI::ExistingFile);
    std::vector<std::string> checked;
    CLI::App* check = cli.add_subcommand("check", "Check levels: aligned, named, aimed at something, solvable");
    check->add_option("templates", checked, "Level template names (Level3) or file paths")->required();
    try {
        cli.parse(argc, argv);
    } catch (const CLI::Success& e) {
        return cli.exit(e);
    } catch (const CLI::ParseError& e) {
        cli.exit(e);
        return 2;
    }

    if (*save) return PrintSave(save_file);

    game::RegisterGameComponents();
    int status = 0;
    if (*check) {
        for (const std::string& name : checked) {
            const std::vector<std::string> problems = CheckLevel(name);
            for (const std::string& problem : problems) engine::Log::Error(problem);
            if (!problems.empty()) status = 1;
            else std::cout << name << ": ok\n";
        }
        return status;
    }
    for (const std::string& file : files) {
        LevelAlignment result = AlignLevelFile(file, dry_run);
        if (!result.ok) {
            engine::Log::Error(result.error);
            status = 1;
            continue;
        }
        std::cout << file << ": " << result.scissors << " scissors, " << result.changed
                  << (dry_run ? " would change" : " changed") << "\n";
    }
    return status;
}
