/*
 * Waits, then switches the celebration off if its reference still holds.
 */
#include "game/meta/rank_up.hpp"

#include "engine/core/log.hpp"

engine::Routine RankUp::DisableParticle() {
    co_await engine::Wait{kParticleSeconds};
    if (_particle) _particle->SetActive(false);
    engine::Log::Trace("rank effect over");
}
