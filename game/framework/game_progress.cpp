/*
 * Keeps one reporter per world, as world state, and asks its callback afresh on each query.
 */
#include "game/framework/game_progress.hpp"

#include "engine/core/ref.hpp"
#include "engine/core/world.hpp"

namespace Halvane::Scripts::Managers::GameProgress {

namespace {
struct Reporter {
    engine::Ref<engine::Component> owner;
    std::function<bool()> answer;
};
// Only the address serves as the key; the value is never read.
const char kReporter = 0;  // the key of the reporter among a world's states
}  // namespace

void SetReporter(engine::Component& reporter, std::function<bool()> isGameInProgress) {
    reporter.GetWorld().StateFor<Reporter>(&kReporter) = Reporter{&reporter, std::move(isGameInProgress)};
}

std::optional<bool> IsGameInProgress() {
    engine::World* world = engine::World::CurrentOrNull();
    if (!world) return std::nullopt;
    const Reporter& reporter = world->StateFor<Reporter>(&kReporter);
    // The owner is checked before the call because the callback may use a reporter that has since
    // been destroyed.
    if (!reporter.owner.Get() || !reporter.answer) return std::nullopt;
    return reporter.answer();
}

}  // namespace Halvane::Scripts::Managers::GameProgress
