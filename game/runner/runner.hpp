// Runner: the character who runs the stage. Besides what every Character does,
// it says what the run meets: the first touch of a crate (a push, and the crate
// is shoved out of the way), the edge of a gap (the fall), and the finish line,
// where the run is won. Each is said once per run; Restart starts a new run.
#pragma once

#include <string>
#include <vector>

#include "engine/core/ref.hpp"
#include "engine/core/routine.hpp"
#include "game/characters/character.hpp"
#include "game/characters/character_controller.hpp"
#include "game/characters/humanoid_controller.hpp"

class Runner : public Halvane::Scripts::Characters::Character {
public:
    static constexpr const char* kFinishTag = "Finish";

    engine::Ref<Halvane::Scripts::Characters::CharacterController> Controller;
    engine::Ref<Halvane::Scripts::Characters::HumanoidController> Humanoid;
    // A shoved crate's speed: times the runner's pace ahead, and up and aside in units a second.
    float ShoveAhead = 1.15f;
    float ShoveUp = 3.0f;
    float ShoveAside = 2.5f;
    // Past the finish line the runner runs on this long (scaled seconds) before it stops and
    // waves, as a runner does: the camera behind it comes through the finish arch, not up to it.
    float RunOutSeconds = 0.8f;

    void TriggerEnter(engine::SceneObject& other) override;
    // Forgets what the last run met (the fall, the crates pushed, the finish).
    void Restart();
    bool Fell() const { return _fell; }
    bool Finished() const { return _finished; }

    template <class B> static void Reflect(B& t) {
        Character::Reflect(t);
        t.Field("Controller", &Runner::Controller);
        t.Field("Humanoid", &Runner::Humanoid);
        t.Field("ShoveAhead", &Runner::ShoveAhead);
        t.Field("ShoveUp", &Runner::ShoveUp);
        t.Field("ShoveAside", &Runner::ShoveAside);
        t.Field("RunOutSeconds", &Runner::RunOutSeconds, [](float seconds) {
            return std::string(seconds >= 0.0f ? "" : "must not be below 0 (seconds)");
        });
    }

private:
    void Finish();
    // Runs on past the line, then stops and waves.
    engine::Routine RunOut();
    void Shove(const engine::SceneObject& crate);

    bool _fell = false;
    bool _finished = false;
    std::vector<engine::Handle> _pushed;  // crates already pushed this run
};
