// The game manager's state machine: registration, switch, push and pop.
#include "game/flow/game_manager.hpp"

#include <gtest/gtest.h>

#include "engine/core/log.hpp"
#include "engine/core/world.hpp"
#include "game/flow/game_in_progress_state.hpp"
#include "game/flow/loadout_state.hpp"

using namespace engine;

namespace {

// Tests GameManager's stack of states with probes in place of real screens, each writing its Enter
// and Exit calls into this one journal. The fixture registers four probes while the manager is
// inactive, then activates it, which enters the first. The table cases replay a list of steps from
// there and compare the journal, the stack, the current state, the logged errors and the screen
// shown. The journal outlives a test, so it is cleared in SetUp and again wherever the
// activation's own entry would get in the way. The last three tests build their own worlds without
// the fixture.
std::vector<std::string> g_journal;

// A state that records its calls, named as the test wants.
class ProbeState : public GameManager::GameState {
public:
    // Set after the component is made but before the manager is activated, since states are found
    // by what GetName returns.
    std::string name;
    void Enter(GameState* from) override {
        // The first state is entered with no state before it, so from is null and the line is just
        // "enter Loadout".
        g_journal.push_back("enter " + name + (from ? " from " + from->GetName() : ""));
        // The probe shows and hides its own object, so the active screens reveal an Enter or Exit
        // that was missed.
        Object()->SetActive(true);
    }
    void Exit(GameState* to) override {
        g_journal.push_back("exit " + name + (to ? " to " + to->GetName() : ""));
        Object()->SetActive(false);
    }
    void Tick() override {}
    std::string GetName() const override { return name; }
};

class StateMachineTest : public ::testing::Test {
protected:
    void SetUp() override {
        g_journal.clear();
        SceneObject* holder = world.CreateObject("GameManager");
        // Kept inactive until the list of states is full; on an active object the manager would
        // start with no states to enter.
        holder->SetActive(false);
        manager = holder->AddComponent<GameManager>();
        for (const char* name : {"Loadout", "GameInProgress", "Win", "GameOver"}) {
            SceneObject* screen = world.CreateObject(name);
            // Hidden from the start, so a screen found active later was shown by its state's
            // Enter.
            screen->SetActive(false);
            auto* state = screen->AddComponent<ProbeState>();
            state->name = name;
            manager->states.emplace_back(state);
        }
        holder->SetActive(true);
    }

    // Names run from the bottom of the stack to the top, so the last one is the state on show.
    std::vector<std::string> Stack() const {
        std::vector<std::string> names;
        for (const auto& s : manager->StateStack()) names.push_back(s->GetName());
        return names;
    }
    std::vector<std::string> ActiveScreens() const {
        std::vector<std::string> names;
        for (const auto& s : manager->states)
            if (s->Object()->ActiveSelf()) names.push_back(s->GetName());
        return names;
    }

    World world;
    // The world owns the component; this pointer is only borrowed and must not be deleted.
    GameManager* manager = nullptr;
};

TEST_F(StateMachineTest, ActivationEntersOnlyTheFirstState) {
    EXPECT_EQ(g_journal, std::vector<std::string>{"enter Loadout"});
    EXPECT_EQ(Stack(), std::vector<std::string>{"Loadout"});
    EXPECT_EQ(manager->CurrentState->GetName(), "Loadout");
    EXPECT_FALSE(manager->IsGameInProgress());
    EXPECT_EQ(ActiveScreens(), std::vector<std::string>{"Loadout"});
    EXPECT_EQ(GameManager::Instance.Get(), manager);
}

struct Step {
    enum Op { Switch, Push, Pop } op;
    // Not read for Pop, where the table passes an empty string.
    const char* name;
};

struct Case {
    const char* title;
    std::vector<Step> steps;
    std::vector<std::string> journal;  // after activation
    // Bottom first, and never empty, because the test takes its last name as the one screen that
    // may be active.
    std::vector<std::string> stack;
    const char* current;
    bool inProgress;
    std::vector<std::string> errors;
};

class StateMachineCases : public StateMachineTest, public ::testing::WithParamInterface<Case> {};

TEST_P(StateMachineCases, Run) {
    const Case& c = GetParam();
    // Removes the "enter Loadout" written during SetUp, so a case lists only what its own steps
    // cause.
    g_journal.clear();
    LogCapture log;
    for (const Step& step : c.steps) {
        if (step.op == Step::Switch) manager->SwitchState(step.name);
        if (step.op == Step::Push) manager->PushState(step.name);
        if (step.op == Step::Pop) manager->PopState();
    }
    EXPECT_EQ(g_journal, c.journal);
    EXPECT_EQ(Stack(), c.stack);
    EXPECT_EQ(manager->CurrentState->GetName(), c.current);
    EXPECT_EQ(manager->IsGameInProgress(), c.inProgress);
    EXPECT_EQ(log.Texts(LogLevel::Error), c.errors);
    EXPECT_EQ(ActiveScreens(), std::vector<std::string>{c.stack.back()}) << "exactly the top state's screen is shown";
}

// A push exits the state it covers and a pop enters it again: Win over GameInProgress leaves the
// stack as it was, with two exits and two enters more. A switch replaces only the top, so Loadout,
// GameInProgress becomes Loadout, GameOver. An unknown name, or a pop with one state left, logs an
// error and calls no state.
INSTANTIATE_TEST_SUITE_P(
    Table, StateMachineCases,
    ::testing::Values(
        Case{"SwitchToPlay",
             {{Step::Switch, "GameInProgress"}},
             {"exit Loadout to GameInProgress", "enter GameInProgress from Loadout"},
             {"GameInProgress"},
             "GameInProgress",
             true,
             {}},
        Case{"SwitchToUnknown",
             {{Step::Switch, "Paused"}},
             {},
             {"Loadout"},
             "Loadout",
             false,
             {"Can't find the state named Paused"}},
        Case{"PushUnknown", {{Step::Push, "Paused"}}, {}, {"Loadout"}, "Loadout", false, {"Can't find the state named Paused"}},
        Case{"NamesAreCaseSensitive",
             {{Step::Switch, "gameinprogress"}},
             {},
             {"Loadout"},
             "Loadout",
             false,
             {"Can't find the state named gameinprogress"}},
        Case{"PushWinOverPlayKeepsCurrentThenPop",
             {{Step::Switch, "GameInProgress"}, {Step::Push, "Win"}, {Step::Pop, ""}},
             {"exit Loadout to GameInProgress", "enter GameInProgress from Loadout", "exit GameInProgress to Win",
              "enter Win from GameInProgress", "exit Win to GameInProgress", "enter GameInProgress from Win"},
             {"GameInProgress"},
             "GameInProgress",
             true,
             {}},
        Case{"PopWithOneState", {{Step::Pop, ""}}, {}, {"Loadout"}, "Loadout", false, {"Can't pop states, only one in stack."}},
        Case{"SwitchToTheTopStateReentersIt",
             {{Step::Switch, "Loadout"}},
             {"exit Loadout to Loadout", "enter Loadout from Loadout"},
             {"Loadout"},
             "Loadout",
             false,
             {}},
        Case{"SwitchOnAPushedStackKeepsItsDepth",
             {{Step::Push, "GameInProgress"}, {Step::Switch, "GameOver"}},
             {"exit Loadout to GameInProgress", "enter GameInProgress from Loadout", "exit GameInProgress to GameOver",
              "enter GameOver from GameInProgress"},
             {"Loadout", "GameOver"},
             "GameOver",
             false,
             {}}),
    [](const ::testing::TestParamInfo<Case>& info) { return std::string(info.param.title); });

// Activating again starts the stack over from the first state. The journal holds a single line
// because GameInProgress, on top until then, gets no Exit call.
TEST_F(StateMachineTest, ASecondActivationReentersTheFirstStateWithoutExitingTheTop) {
    manager->SwitchState("GameInProgress");
    g_journal.clear();
    manager->Object()->SetActive(false);
    manager->Object()->SetActive(true);
    EXPECT_EQ(g_journal, std::vector<std::string>{"enter Loadout"});
    EXPECT_EQ(Stack(), std::vector<std::string>{"Loadout"});
}

TEST(StateMachineEmpty, NoStatesRegistersNothingAndEverySwitchFails) {
    World world;
    // This object is active when the component is added, so the manager also has to get through
    // activation with an empty list.
    auto* manager = world.CreateObject("GM")->AddComponent<GameManager>();
    LogCapture log;
    manager->SwitchState("Loadout");
    EXPECT_EQ(log.Texts(LogLevel::Error), std::vector<std::string>{"Can't find the state named Loadout"});
    EXPECT_TRUE(manager->StateStack().empty());
}

TEST(StateMachineFrameRate, TheTargetFrameRateIsRequestedBeforeTheFirstFrame) {
    World world;
    SceneObject* holder = world.CreateObject("GM");
    holder->SetActive(false);
    // Set while the holder is inactive, so the value is in place before the manager is activated.
    holder->AddComponent<GameManager>()->TargetFrameRate = 30;
    holder->SetActive(true);
    world.Step(1.0f / 60);
    EXPECT_EQ(world.Time().targetFrameRate, 30);
}

TEST(StateMachineScreens, TheRealStatesShowTheirObjectOnlyWhileOnTop) {
    World world;
    SceneObject* holder = world.CreateObject("GM");
    holder->SetActive(false);
    auto* manager = holder->AddComponent<GameManager>();
    SceneObject* loadout = world.CreateObject("Loadout");
    SceneObject* play = world.CreateObject("Play");
    loadout->SetActive(false);
    play->SetActive(false);
    // The list order matters: Loadout stands first, so activation shows it.
    manager->states = {loadout->AddComponent<LoadoutState>(), play->AddComponent<GameInProgressState>()};
    holder->SetActive(true);
    EXPECT_TRUE(loadout->ActiveSelf());
    // The object is called Play, yet the switch finds it as GameInProgress: the lookup goes by the
    // state's own name, not the object's.
    manager->SwitchState("GameInProgress");
    EXPECT_FALSE(loadout->ActiveSelf());
    EXPECT_TRUE(play->ActiveSelf());
}

}  // namespace
