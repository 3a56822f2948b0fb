/*
 * Sends named game events through EventManager and subscribes listeners while they are enabled.
 */
#include "game/framework/game_event.hpp"

#include "engine/core/log.hpp"

namespace Halvane::Scripts::Managers::Helpers {

GameEvent GameEvent::e;

void GameEvent::Trigger(const std::string& newName) {
    e.EventName = newName;
    engine::Log::Trace("event game " + newName);
    EventManager::TriggerEvent<GameEvent>(e);  // a copy: listeners may trigger again
}

}  // namespace Halvane::Scripts::Managers::Helpers

namespace Halvane::Scripts::Tools {

using Managers::Helpers::EventRegister;
using Managers::Helpers::GameEvent;

// A subclass that overrides OnEnable or OnDisable must call this base step too, or its
// subscription stops following its enabled state.
void GameEventListener::OnEnable() { EventRegister::EventStartListening<GameEvent>(this); }
void GameEventListener::OnDisable() { EventRegister::EventStopListening<GameEvent>(this); }

}  // namespace Halvane::Scripts::Tools
