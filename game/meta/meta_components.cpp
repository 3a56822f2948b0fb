/*
 * Enters the wardrobe's components in the shared registry, each under the name scene data gives as
 * its "type". A new component of these screens needs its own line here, with the spelling the
 * scenes use.
 */
#include "game/meta/meta_components.hpp"

#include "engine/data/component_registry.hpp"
#include "game/meta/runner_shop.hpp"
#include "game/meta/shop_item_ui.hpp"
#include "game/meta/shop_manager.hpp"
#include "game/meta/shop_layout.hpp"
#include "game/meta/shop_screen.hpp"

namespace game {

void RegisterMetaComponents() {
    engine::ComponentRegistry& registry = engine::ComponentRegistry::Shared();
    registry.Register<ShopManager>("ShopManager");
    registry.Register<ShopItemUI>("ShopItemUI");
    registry.Register<RunnerShop>("RunnerShop");
    registry.Register<RunnerCell>("RunnerCell");
    registry.Register<ShopScreen>("ShopScreen");
    registry.Register<ShopLayout>("ShopLayout");
}

}  // namespace game
