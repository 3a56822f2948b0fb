// RunnerLoadoutState: the runner's start screen, "Loadout". It names the stage
// being played, shows the runner standing at the start dressed as the selected
// character (a button cycles through the characters), and "Tap to Run" starts
// the stage's 3-2-1 countdown, which starts the run.
// Coins of an earlier run that was never finished are dropped here, and the
// run's pickups are laid out afresh.
#pragma once

#include <string>

#include "engine/ui/text_label.hpp"
#include "game/flow/game_manager.hpp"
#include "game/runner/character_look.hpp"
#include "game/runner/pickup_stock.hpp"
#include "game/stages/stage_switcher.hpp"

class RunnerLoadoutState : public GameManager::GameState {
public:
    std::string StageName = "Meadow Mile";  // without stages: the name shown
    std::string PlayText = "Tap to Run";
    engine::Ref<engine::TextLabel> StageText;
    engine::Ref<engine::TextLabel> StartText;
    engine::Ref<engine::TextLabel> CharacterText;  // the selected character's name
    engine::Ref<CharacterLook> Look;
    engine::Ref<Runner> Player;
    engine::Ref<PickupStock> Pickups;
    engine::Ref<StageSwitcher> Stages;  // the stage being played: its name and countdown

    void Enter(GameState* from) override;
    void Exit(GameState* to) override;
    void Tick() override {}
    std::string GetName() const override { return GameStateName::Loadout; }

    // The start button: the screen goes and the countdown runs (without stages, the run begins).
    void StartRun();
    // The character button: the next character, shown at once.
    void NextCharacter();

    template <class B> static void Reflect(B& t) {
        t.Field("StageName", &RunnerLoadoutState::StageName);
        t.Field("PlayText", &RunnerLoadoutState::PlayText);
        t.Field("StageText", &RunnerLoadoutState::StageText);
        t.Field("StartText", &RunnerLoadoutState::StartText);
        t.Field("CharacterText", &RunnerLoadoutState::CharacterText);
        t.Field("Look", &RunnerLoadoutState::Look);
        t.Field("Player", &RunnerLoadoutState::Player);
        t.Field("Pickups", &RunnerLoadoutState::Pickups);
        t.Field("Stages", &RunnerLoadoutState::Stages);
        t.Operation("StartRun", &RunnerLoadoutState::StartRun);
        t.Operation("NextCharacter", &RunnerLoadoutState::NextCharacter);
    }

private:
    void Caption(engine::TextLabel* label, const std::string& text);
};
