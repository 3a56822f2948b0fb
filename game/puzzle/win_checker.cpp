#include "game/puzzle/win_checker.hpp"

#include "engine/core/log.hpp"
#include "game/flow/game_manager.hpp"

engine::Ref<WinChecker> WinChecker::instance;

void WinChecker::IncreaseCutCount() {
    ++cutCount;
    // Equality holds only at the count that reaches the ropes, so the win starts once.
    if (cutCount == ropeCount) StartRoutine(WinAsync());
}

engine::Routine WinChecker::WinAsync() {
    engine::Log::Warning("Win", Object());
    co_await engine::Wait{1.0f};
    // Only this scene's game manager: a level solved in a world of its own must not end the game's.
    GameManager* manager = GameManager::Instance.Get();
    if (manager && &manager->GetWorld() == &GetWorld()) manager->SwitchState(GameStateName::Win);
}
