/*
 * Turns trigger touches into the events of a run, with two flags and a list of pushed crates
 * deciding which touches still count. A fall or a finish shuts out later touches until Restart.
 * The finish switches the game to Win at once and leaves the stop and the dance to a routine.
 */
#include "game/runner/runner.hpp"

#include <algorithm>

#include "engine/core/layers.hpp"
#include "engine/core/log.hpp"
#include "engine/core/transform.hpp"
#include "engine/physics/rigidbody.hpp"
#include "game/characters/layer_name.hpp"
#include "game/flow/game_manager.hpp"
#include "game/framework/game_event.hpp"

using Halvane::Scripts::Managers::Helpers::GameEvent;
using Halvane::Scripts::Variables::LayerName;

void Runner::TriggerEnter(engine::SceneObject& other) {
    if (_finished || _fell) return;
    const int layer = other.Layer();
    if (layer == engine::Layers::NameToLayer(LayerName::Gap)) {
        _fell = true;
        GameEvent::Trigger("Fell");
    } else if (layer == engine::Layers::NameToLayer(LayerName::GameCube)) {
        // A crate's reach is a part of it: the crate is what carries the body.
        const engine::SceneObject* crate = &other;
        // Stops at the nearest object with a Rigidbody, so several triggers of one crate share one
        // entry in _pushed; with no body found it ends at the root.
        for (const engine::Transform* up = other.GetTransform().Parent(); up && !crate->GetComponent<engine::Rigidbody>();
             up = up->Parent())
            crate = up->Object();
        if (std::find(_pushed.begin(), _pushed.end(), crate->GetHandle()) != _pushed.end()) return;
        _pushed.push_back(crate->GetHandle());
        if (engine::Log::Tracing()) engine::Log::Trace("push " + crate->Name());
        Shove(*crate);
    } else if (other.CompareTag(kFinishTag)) {
        Finish();
    }
}

void Runner::Shove(const engine::SceneObject& crate) {
    // The runner does not stop for a crate: the crate takes the runner's pace and is
    // knocked up and aside, away from the runner's middle, tumbling.
    auto* body = crate.GetComponent<engine::Rigidbody>();
    if (!body) return;
    const float forward = Controller ? Controller->ForwardSpeed : 0.0f;
    const float side = crate.GetTransform().Position().x >= GetTransform().Position().x ? 1.0f : -1.0f;
    // At a forward speed of 10, the default 1.15 sends the crate ahead at 11.5, faster than the
    // runner.
    body->SetVelocity({side * ShoveAside, ShoveUp, forward * ShoveAhead});
    body->SetAngularVelocity({-360.0f, side * 90.0f, -side * 180.0f});
}

void Runner::Finish() {
    // Set before the event and the state switch, so a touch during either is ignored.
    _finished = true;
    GameEvent::Trigger("Finish");
    if (GameManager* manager = GameManager::Instance.Get()) manager->SwitchState(GameStateName::Win);
    StartRoutine(RunOut());
}

engine::Routine Runner::RunOut() {
    if (RunOutSeconds > 0.0f) co_await engine::Wait{RunOutSeconds};
    if (auto* controller = Controller.Get()) controller->SetEnabled(false);
    if (auto* humanoid = Humanoid.Get()) humanoid->Dance();
}

// The controller that RunOut disabled is not enabled again here.
void Runner::Restart() {
    _fell = false;
    _finished = false;
    _pushed.clear();
}
