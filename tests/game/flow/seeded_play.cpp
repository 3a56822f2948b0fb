// The game's world is untouched by the worlds tools run beside it. A seed decides the
// game's draws whatever ran first: the bot solves every level in worlds of its own
// before the game starts, and the real main scene then opens the same level template
// and pops in the same board as a run without it. And a level played to its win in a
// world of its own, frame by frame between the game's frames, changes nothing in the game.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/app/game_world.hpp"
#include "engine/app/world_pointer.hpp"
#include "engine/core/random.hpp"
#include "engine/core/world.hpp"
#include "engine/data/resources.hpp"
#include "engine/data/scene_file.hpp"
#include "engine/input/input.hpp"
#include "engine/physics/physics_world.hpp"
#include "engine/platform/clock.hpp"
#include "engine/platform/data_folder.hpp"
#include "engine/platform/preferences.hpp"
#include "engine/platform/publisher.hpp"
#include "engine/tween/tween_system.hpp"
#include "engine/ui/event_system.hpp"
#include "game/data/game_data.hpp"
#include "game/data/save_load_manager.hpp"
#include "game/flow/autopilot.hpp"
#include "game/flow/game_manager.hpp"
#include "game/flow/level_loader.hpp"
#include "game/game_setup.hpp"
#include "game/puzzle/level_solver.hpp"
#include "game/puzzle/scissor.hpp"
#include "game/puzzle/win_checker.hpp"
#include "tests/support/recorder.hpp"

using namespace Halvane::Scripts::Managers;

namespace {

constexpr float kFrame = 1.0f / 60.0f;

struct Board {
    std::string level;      // the template the level loader opened
    std::uint64_t hash = 0; // every active object's name, position and scale
};

// FNV-1a over the active objects, depth first, positions and scales to a thousandth.
std::uint64_t BoardHash(const engine::World& world) {
    std::uint64_t h = 1469598103934665603ull;
    auto mix = [&h](std::int64_t v) {
        for (int i = 0; i < 8; ++i) {
            h ^= (static_cast<std::uint64_t>(v) >> (8 * i)) & 0xffu;
            h *= 1099511628211ull;
        }
    };
    world.FindObject([&](const engine::SceneObject& object) {
        for (char c : object.Name()) mix(c);
        const glm::vec3 p = object.GetTransform().Position();
        const glm::vec3 s = object.GetTransform().LocalScale();
        for (int i = 0; i < 3; ++i) mix(std::lround(p[i] * 1000.0f));
        for (int i = 0; i < 3; ++i) mix(std::lround(s[i] * 1000.0f));
        return false;
    });
    return h;
}

class SeededPlayTest : public ::testing::Test {
protected:
    void SetUp() override {
        game::RegisterGameComponents();
        ASSERT_TRUE(game::ReadGameLayerNames());
        engine::Publisher::Reset();
        // As in a seeded run: the wall clock (which picks the random levels) starts at a fixed moment.
        engine::Clock::SetFixed(std::chrono::system_clock::time_point(std::chrono::seconds(1798761600)),
                                [] { return 0.0; });
    }
    void TearDown() override {
        engine::Clock::UseRealTime();
        engine::DataFolder::ClearOverride();
        engine::Publisher::Reset();
    }

    // A new player's save at `level`, the game seeded with `seed`, and the board a quarter
    // of a second into the level's pop-in; with `presolve`, the bot's solving comes first.
    Board Play(int level, std::int32_t seed, bool presolve) {
        engine::DataFolder::SetOverride(testing_support::MakeTempDir());
        engine::Preferences::Shared().DeleteAll();
        GameData data;
        data.Level = level;
        EXPECT_TRUE(SaveLoadManager::Save(data, "RV.dat", "/GD"));

        engine::Publisher::Reset();
        engine::World world;
        engine::SetUpGameWorld(world);  // the game's own systems, the publisher's tick among them
        world.SetSceneLoader([](engine::World& w, const std::string& p) { return engine::LoadSceneFile(w, p); });
        engine::Random::InitState(seed);
        if (presolve)
            for (int index = 0; index <= 9; ++index) SolveLevel("Level" + std::to_string(index));
        EXPECT_TRUE(world.LoadMainScene((engine::Resources::AssetsRoot() / "scenes" / "Main.json").string()));
        for (int i = 0; i < 15; ++i) world.Step(kFrame);

        Board board;
        if (const auto* loader = world.FindFirstObjectOfType<LevelLoader>(); loader && loader->OpenedLevel())
            board.level = loader->OpenedLevel()->Name();
        board.hash = BoardHash(world);
        return board;
    }
};

// A level played alone as the solver plays it: its own world, its win checker, the
// template's copy, and its winning taps once the pieces have popped in.
class LevelAlone {
public:
    explicit LevelAlone(const std::string& templateName) : _taps(SolveLevel(templateName).fewestOrder) {
        checker = SetUpLevelWorld(world);
        std::string error;
        const nlohmann::json document = ReadLevelDocument(templateName, &error);
        engine::FileLoadResult loaded = engine::LoadDocumentAsTemplates(world, document, templateName);
        EXPECT_TRUE(loaded.Ok()) << loaded.error;
        for (engine::SceneObject* root : loaded.roots) world.Instantiate(*root);
    }

    void Step() {
        world.Step(kFrame);
        if (_next >= _taps.size() || world.Time().time < 0.5 + static_cast<double>(_next)) return;
        for (Scissor* scissor : world.FindObjectsOfType<Scissor>())
            if (scissor->Object()->Name() == _taps[_next] && !scissor->hasSend) {
                scissor->Tap();
                break;
            }
        ++_next;
    }
    bool Won() const { return checker->ropeCount > 0 && checker->cutCount == checker->ropeCount; }

    engine::World world;
    WinChecker* checker = nullptr;

private:
    std::vector<std::string> _taps;
    std::size_t _next = 0;
};

// The bot plays level 1 of a new save in the real main scene; every two seconds of it, a fresh
// level world (as each of the solver's replays makes) is stepped beside it, frame by frame.
// Gives the game's board hash, state and win counts at every frame.
std::vector<std::string> BotPlaysLevelOne(bool besideLevels, int* levelsWon) {
    engine::DataFolder::SetOverride(testing_support::MakeTempDir());
    engine::Preferences::Shared().DeleteAll();
    engine::Publisher::Reset();
    engine::World game;
    game.RandomState().Seed(4);
    engine::SetUpGameWorld(game);  // the game's own systems, the publisher's tick among them
    game.AddSystem<Autopilot>(1);
    game.SetSceneLoader([](engine::World& w, const std::string& p) { return engine::LoadSceneFile(w, p); });
    EXPECT_TRUE(game.LoadMainScene((engine::Resources::AssetsRoot() / "scenes" / "Main.json").string()));

    std::vector<std::string> frames;
    std::unique_ptr<LevelAlone> level;
    for (int frame = 0; frame < 900 && !game.QuitRequested(); ++frame) {
        game.Step(kFrame);
        if (besideLevels) {
            if (frame % 120 == 0) {
                if (level && level->Won()) ++*levelsWon;
                level = std::make_unique<LevelAlone>("Level" + std::to_string(frame / 120 % 3));
            }
            level->Step();
        }
        const GameManager* manager = game.FindFirstObjectOfType<GameManager>();
        const WinChecker* checker = game.FindFirstObjectOfType<WinChecker>();
        frames.push_back(std::to_string(BoardHash(game)) + " " +
                         (manager && manager->CurrentState ? manager->CurrentState->GetName() : "-") + " " +
                         (checker ? std::to_string(checker->cutCount) + "/" + std::to_string(checker->ropeCount) : "-"));
    }
    if (level && level->Won()) ++*levelsWon;
    EXPECT_TRUE(game.QuitRequested()) << "the bot finished";
    return frames;
}

TEST_F(SeededPlayTest, LevelsPlayedBesideTheGameChangeNothingInIt) {
    int levelsWon = 0;
    const std::vector<std::string> alone = BotPlaysLevelOne(false, &levelsWon);
    const std::vector<std::string> beside = BotPlaysLevelOne(true, &levelsWon);
    EXPECT_GE(levelsWon, 2) << "the levels beside were played to their wins";
    EXPECT_TRUE(std::any_of(alone.begin(), alone.end(), [](const std::string& f) { return f.find(" Win ") != f.npos; }))
        << "the game itself was won";
    ASSERT_EQ(beside.size(), alone.size());
    for (std::size_t i = 0; i < alone.size(); ++i) ASSERT_EQ(beside[i], alone[i]) << "frame " << i;
}

TEST_F(SeededPlayTest, TheBotsSolvingBeforehandChangesNeitherTheLevelNorTheBoard) {
    struct Case {
        int level;
        std::int32_t seed;
    };
    // Levels played in order, and one from the random range after level 30.
    for (const Case& c : {Case{1, 4}, Case{7, 9}, Case{32, 4}}) {
        SCOPED_TRACE("level " + std::to_string(c.level) + ", seed " + std::to_string(c.seed));
        const Board plain = Play(c.level, c.seed, false);
        const Board afterSolving = Play(c.level, c.seed, true);
        ASSERT_FALSE(plain.level.empty());
        EXPECT_EQ(afterSolving.level, plain.level);
        EXPECT_EQ(afterSolving.hash, plain.hash);
    }
}

TEST_F(SeededPlayTest, AnotherSeedPopsInAnotherBoard) {
    // The board hash sees the seed at all: otherwise the test above could not fail.
    EXPECT_NE(Play(1, 4, false).hash, Play(1, 5, false).hash);
}

}  // namespace
