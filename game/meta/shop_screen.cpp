/*
 * Switches scene objects to show and hide the wardrobe, with _hidden carrying from Open to Close
 * which covered objects were active.
 */
#include "game/meta/shop_screen.hpp"

#include "game/meta/shop_manager.hpp"

void ShopScreen::Open() {
    if (Panel && Panel->ActiveSelf()) return;  // open already: nothing more to hide
    for (const engine::Ref<engine::SceneObject>& covered : Covered)
        if (covered && covered->ActiveSelf()) {
            covered->SetActive(false);
            _hidden.push_back(covered);
        }
    if (Panel) Panel->SetActive(true);
    if (Preview) Preview->SetActive(true);
    ShopManager* shop = ShopManager::Instance();
    shop->CheckCloths();
    // CheckRewards shows its own page when it returns true, so a tab is picked only when it
    // doesn't.
    if (!shop->CheckRewards()) shop->TabClick(shop->LastTab());
}

void ShopScreen::Close() {
    if (Panel) Panel->SetActive(false);
    if (Preview) Preview->SetActive(false);
    for (const engine::Ref<engine::SceneObject>& hidden : _hidden)
        if (hidden) hidden->SetActive(true);
    _hidden.clear();
}
