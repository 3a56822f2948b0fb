// GameEvent: a named event ("Coin", "Fell", "Finish"), and GameEventListener, the
// base of components that react to named events while they are active.
//
//   GameEvent::Trigger("Coin");   // every active listener's OnGameEvent gets {"Coin"}
#pragma once

#include <string>

#include "engine/core/component.hpp"
#include "game/framework/event_manager.hpp"

namespace Halvane::Scripts::Managers::Helpers {

struct GameEvent {
    std::string EventName;

    GameEvent() = default;
    explicit GameEvent(std::string newName) : EventName(std::move(newName)) {}

    // The shared instance Trigger reuses; it keeps the last name triggered.
    static GameEvent e;
    // Names the shared instance and sends a copy of it to every listener of GameEvent
    // (with a trace line "event game <name>" in headless runs).
    static void Trigger(const std::string& newName);
};

}  // namespace Halvane::Scripts::Managers::Helpers

namespace Halvane::Scripts::Tools {

class GameEventListener : public engine::Component,
                          public Managers::Helpers::IEventListener<Managers::Helpers::GameEvent> {
public:
    // Subscribed exactly while active and enabled.
    void OnEnable() override;
    void OnDisable() override;
    void OnGameEvent(Managers::Helpers::GameEvent eventType) override = 0;
};

}  // namespace Halvane::Scripts::Tools
