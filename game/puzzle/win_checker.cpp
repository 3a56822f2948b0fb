#include "game/puzzle/win_checker.hpp"

#include "engine/core/log.hpp"
#include "game/flow/game_manager.hpp"

void WinChecker::IncreaseCutCount() {
    ++cutCount;
    // Equality holds only at the count that reaches the ropes, so the win starts once.
    if (cutCount == ropeCount) StartRoutine(WinAsync());
}

engine::Routine WinChecker::WinAsync() {
    engine::Log::Warning("Win", Object());
    co_await engine::Wait{1.0f};
    // A level played in a world of its own has no game manager to tell.
    if (GameManager* manager = GameManager::Instance.Get()) manager->SwitchState(GameStateName::Win);
}
