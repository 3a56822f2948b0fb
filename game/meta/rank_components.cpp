/*
 * Adds the two rank component types to the shared registry, each keyed by a string equal to its
 * class name.
 */
#include "game/meta/rank_components.hpp"

#include "engine/data/component_registry.hpp"
#include "game/meta/rank_table.hpp"
#include "game/meta/rank_up.hpp"

namespace game {

void RegisterRankComponents() {
    engine::ComponentRegistry& registry = engine::ComponentRegistry::Shared();
    registry.Register<RankUp>("RankUp");
    registry.Register<RankTable>("RankTable");
}

}  // namespace game
