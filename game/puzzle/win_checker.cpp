#include "game/puzzle/win_checker.hpp"

#include "engine/core/log.hpp"

void WinChecker::IncreaseCutCount() {
    ++cutCount;
    // Equality holds only at the count that reaches the ropes, so the win starts once.
    if (cutCount == ropeCount) StartRoutine(WinAsync());
}

engine::Routine WinChecker::WinAsync() {
    engine::Log::Warning("Win", Object());
    co_await engine::Wait{1.0f};
    Won.Raise(GetWorld());
}
