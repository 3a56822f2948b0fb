#include "game/framework/framework_components.hpp"

#include "engine/data/component_registry.hpp"
#include "game/framework/die.hpp"
#include "game/framework/pool_helper.hpp"
#include "game/framework/poolable_object.hpp"
#include "game/framework/poolable_object_destroyer.hpp"

namespace game {

void RegisterFrameworkComponents() {
    engine::ComponentRegistry& registry = engine::ComponentRegistry::Shared();
    registry.Register<PoolHelper>("PoolHelper");
    registry.Register<Halvane::Scripts::Pooling::PoolableObject>("PoolableObject");
    registry.Register<PoolableObjectDestroyer>("PoolableObjectDestroyer");
    registry.Register<Die>("Die");
}

}  // namespace game
