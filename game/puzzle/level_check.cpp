#include "game/puzzle/level_check.hpp"

#include <cstdio>

#include "engine/core/world.hpp"
#include "engine/data/scene_file.hpp"
#include "engine/physics/physics_world.hpp"
#include "game/puzzle/in_game_colors.hpp"
#include "game/puzzle/level_alignment.hpp"
#include "game/puzzle/level_solver.hpp"
#include "game/puzzle/scissor.hpp"
#include "game/puzzle/win_checker.hpp"

namespace {
std::string Seconds(float seconds) {
    char text[16];
    std::snprintf(text, sizeof text, "%.2f", seconds);
    return text;
}

// Values the game sets or counts while playing, which a level file must leave as they start:
// a scissor already sent cannot be tapped, and preset counts keep the cuts from meeting the ropes.
void CheckPresets(const engine::SceneObject& object, const std::string& name, std::vector<std::string>& problems) {
    const std::string at = name + ": " + object.Name() + ": ";
    if (const Scissor* scissor = object.GetComponent<Scissor>(); scissor && scissor->hasSend)
        problems.push_back(at + "hasSend is set in the file; it must start false");
    if (const WinChecker* checker = object.GetComponent<WinChecker>()) {
        if (checker->ropeCount != 0) problems.push_back(at + "ropeCount is set in the file; it must start 0");
        if (checker->cutCount != 0) problems.push_back(at + "cutCount is set in the file; it must start 0");
    }
    for (const engine::Transform* child : object.GetTransform().Children()) CheckPresets(*child->Object(), name, problems);
}
}  // namespace

std::vector<std::string> CheckLevel(const std::string& templateNameOrPath) {
    std::string error;
    const nlohmann::json document = ReadLevelDocument(templateNameOrPath, &error);
    if (document.is_null()) return {error};
    return CheckLevelDocument(document, templateNameOrPath);
}

std::vector<std::string> CheckLevelDocument(const nlohmann::json& document, const std::string& name) {
    std::vector<std::string> problems;
    std::vector<std::string> presets;

    LevelAlignment aligned = AlignLevelDocument(nlohmann::ordered_json::parse(document.dump()), name);
    if (!aligned.ok) return {aligned.error};
    if (aligned.changed != 0)
        problems.push_back(name + ": " + std::to_string(aligned.changed) +
                           " scissors are not aligned (run bobbin-author align on the file)");

    {
        engine::World world;
        SetUpLevelWorld(world);
        engine::FileLoadResult loaded = engine::LoadDocumentAsTemplates(world, document, name);
        if (!loaded.Ok()) return {loaded.error};
        // Read before the pieces wake: the ropes count themselves in as they do.
        for (const engine::SceneObject* root : loaded.roots) CheckPresets(*root, name, presets);
        problems.insert(problems.end(), presets.begin(), presets.end());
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
            const unsigned mask = Scissor::AimMask();
            bool reaches = physics->RayCast(t.Position(), t.Forward(), Scissor::kAimDistance, mask).has_value();
            if (!reaches && scissor->visualize) {
                const glm::vec3 toMarker = scissor->visualize->Position() - t.Position();
                const float distance = glm::length(toMarker);
                reaches = distance > 0.0f && physics->RayCast(t.Position(), toMarker / distance, distance, mask).has_value();
            }
            if (!reaches) problems.push_back(at + "its aim reaches nothing");
        }
    }

    // With a preset the solver's verdict says nothing about the level the file means.
    if (!presets.empty()) return problems;
    LevelSolution solution = SolveLevel(document, name);
    if (!solution.ok) problems.push_back(solution.error);
    else if (!solution.winnable) problems.push_back(name + ": no order of taps wins the level");
    else {
        // Moving props must not make a puzzle of timing: the winning order still wins when
        // each tap comes a while after the board has come to rest, as a player's would...
        for (float delay : kLaterTapDelays) {
            SolveOptions later;
            later.tapDelay = delay;
            if (!ReplayTaps(document, name, solution.fewestOrder, later).won)
                problems.push_back(name + ": the winning order loses when each tap waits " + Seconds(delay) +
                                   " s longer (timing decides it)");
        }
        // ...and when the taps come one after another without waiting for the board.
        for (float interval : kPacedTapIntervals) {
            SolveOptions fast;
            fast.tapInterval = interval;
            if (!ReplayTaps(document, name, solution.fewestOrder, fast).won)
                problems.push_back(name + ": the winning order loses when each tap comes " + Seconds(interval) +
                                   " s after the one before (timing decides it)");
        }
    }
    return problems;
}
