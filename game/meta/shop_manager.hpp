// ShopManager: the wardrobe screen. One tab per body part lists its items as
// cells (ShopItemUI); a new-items page lists what the level just completed
// opened. Nothing is bought: an item opens by the player's level and, for
// some, by the days the daily calendar has counted (ShopItem). Every open item
// is handed to the cloth spawner, so it can lie as a pickup in the runner's
// stages; the shop's items are the one table of which item opens when.
//
// One instance lives for the whole run. The tabs, cells and wearers it names
// belong to the main scene and go with it at a reload, so the copy each load
// brings hands them to the kept manager, which evaluates its items again in
// its next update, as it does after each check of the daily calendar
// (DailyManager::Checked). A page holds its cells in the first child of its
// third child (the content of the scroll view on that third child); cells are
// laid out in one row there, each named after its item and "Cell" ("CapCell").
//
// The new-items page holds what opened last: the items of the level just completed
// and those the daily calendar's count of days opened today; its tab counts them.
// The wardrobe opens on it the first time there is something on it, once per level
// and once per day: "ClothesUnlocked_<level>" = 1 and "ClothesUnlocked_Day<day>" = 1
// once it has, the only things stored. Trace lines: "shop tab <index>" when a tab
// shows (-1 the new-items page), "shop new tab <count> <Ids>" as the new-items page
// is filled, "shop new items <Ids>" when it shows by itself.
#pragma once

#include <string>
#include <vector>

#include "engine/core/ref.hpp"
#include "engine/core/scene_object.hpp"
#include "engine/core/type_table.hpp"
#include "engine/core/world_signal.hpp"
#include "engine/math/color.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/text_label.hpp"
#include "game/framework/persistent_singleton.hpp"
#include "game/meta/shop_item_ui.hpp"
#include "game/wardrobe/body_part.hpp"
#include "game/wardrobe/cloth.hpp"
#include "game/wardrobe/player_cloth_manager.hpp"

namespace engine {
class ScrollRect;
}

struct ShopTab {
    ::BodyPart BodyPart = ::BodyPart::Hat;    // also the tab's number for TabClick
    engine::Ref<engine::Image> Button;         // its first child marks the selected tab
    engine::Ref<engine::SceneObject> TabContent;  // the tab's page
    engine::Ref<engine::TextLabel> TabText;    // "<open> <#6f89a6>/ <all>"
    std::vector<ShopItem> ShopItems;           // built from ClothContainer when empty
    std::string FrameSprite;                   // frame of the tab's open cells
    engine::Ref<engine::SceneObject> ClothContainer;

    template <class B> static void Reflect(B& t) {
        t.Field("BodyPart", &ShopTab::BodyPart);
        t.Field("Button", &ShopTab::Button);
        t.Field("TabContent", &ShopTab::TabContent);
        t.Field("TabText", &ShopTab::TabText);
        t.Field("ShopItems", &ShopTab::ShopItems);
        t.Field("FrameSprite", &ShopTab::FrameSprite);
        t.Field("ClothContainer", &ShopTab::ClothContainer);
    }
};

class ShopManager : public Halvane::Scripts::Managers::PersistentSingleton<ShopManager> {
public:
    static constexpr const char* kRewardKey = "ClothesUnlocked_";
    static constexpr const char* kDayRewardKey = "ClothesUnlocked_Day";
    static constexpr const char* kCountSeparator = " <#6f89a6>/ ";
    static constexpr float kCellGap = 24.0f;  // between cells of a row, and before the first
    static constexpr float kSmallestCellScale = 0.75f;  // how far a row's cells shrink to show whole

    engine::Ref<::PlayerClothManager> PlayerClothManager;      // the player's character; may be absent
    engine::Ref<::PlayerClothManager> ShopPlayerClothManager;  // the preview model
    std::vector<ShopTab> _shopTabs;
    engine::Ref<ShopItemUI> _shopItemUI;          // the cell template
    std::vector<engine::Ref<Cloth>> _cpiCloths;   // handed to the spawner whatever their gates
    engine::Color _tabColor = engine::Color::White();
    engine::Color _tabFocusColor = engine::Color::White();
    std::string LockFrameSprite;
    std::string NewFrameSprite;
    engine::Ref<engine::SceneObject> NewTabContent;
    engine::Ref<engine::TextLabel> NewTabText;

    // Raised with the index of each tab shown (TabClick), in the shop's world: a page of
    // the wardrobe that is not a body part's (the runners') shows on its own index.
    static inline engine::WorldSignal<int> TabShown;

    void Awake() override;
    void Update() override;

    // Builds missing item lists, hands the open items to the cloth spawner, makes or
    // repaints the cells and writes the tabs' counts; running it again makes nothing twice.
    void CheckCloths();
    // Fills the new-items page with the items the level just completed and today's count
    // of days opened, and counts them on its tab; shows the page the first time it holds
    // them (once per level, once per day) and says true then.
    bool CheckRewards();
    // Builds the tabs' item lists that are still to build (from their ClothContainer).
    void BuildItems();
    // The items the calendar gives on that counted day, in the tabs' order.
    std::vector<const ShopItem*> ItemsOfDay(int day);
    // Whether some tab has an item whose level gate is `level` (day gates aside).
    bool CheckIfRewardExists(int level) const;
    // Shows the tab of that body part's number; -1 the new-items page.
    void TabClick(int index);
    // Dresses the player and the preview in the item.
    void SetItemSelected(const ShopItem& shopItem);
    // Does nothing: the marks follow what the preview wears (ShowWorn).
    void SetItemsUnSelected(BodyPart) {}
    // Marks each cell whose item the preview wears and brings `chosen` to the middle of its row.
    void ShowWorn(ShopItemUI* chosen = nullptr);

    // The body-part tab last shown (the first one before any).
    int LastTab() const { return _lastTab; }
    // The items of a tab in the order its cells show them: day-gated first, by day, by
    // level, by Order; equal ones in list order.
    static std::vector<const ShopItem*> Sorted(const std::vector<ShopItem>& items);
    // The page's cell holder: the first child of its third child; null when it has none.
    static engine::SceneObject* CellHolderOf(const engine::SceneObject* page);
    // Lays the holder's shown cells out in one row from the left, sized so the row's view
    // shows whole cells, and sizes the holder to them.
    static void ArrangeRow(engine::SceneObject& holder);

    template <class B> static void Reflect(B& t) {
        t.Field("PlayerClothManager", &ShopManager::PlayerClothManager);
        t.Field("ShopPlayerClothManager", &ShopManager::ShopPlayerClothManager);
        t.Field("_shopTabs", &ShopManager::_shopTabs);
        t.Field("_shopItemUI", &ShopManager::_shopItemUI);
        t.Field("_cpiCloths", &ShopManager::_cpiCloths);
        t.Field("_tabColor", &ShopManager::_tabColor);
        t.Field("_tabFocusColor", &ShopManager::_tabFocusColor);
        t.Field("LockFrameSprite", &ShopManager::LockFrameSprite);
        t.Field("NewFrameSprite", &ShopManager::NewFrameSprite);
        t.Field("NewTabContent", &ShopManager::NewTabContent);
        t.Field("NewTabText", &ShopManager::NewTabText);
        t.Rule([](const ShopManager& m) { return m.CheckPages(); });
        t.Operation("CheckCloths", &ShopManager::CheckCloths);
        t.Operation("TabClick", &ShopManager::TabClick);
    }

private:
    // A copy brought by a scene load hands over what its scene says about the shop.
    void HandSceneTo(ShopManager& kept) const;
    // Every page has its cell holder, every tab its button and count, the cell template is named.
    engine::RuleBroken CheckPages() const;
    // A new cell for the item in the holder, painted with `frameSprite`.
    ShopItemUI* MakeCell(engine::SceneObject& holder, const ShopItem& item, const std::string& frameSprite);
    // The scroll view of the page whose holder holds `cell`.
    static engine::ScrollRect* ScrollViewOf(const ShopItemUI& cell);
    static std::vector<ShopItem> ItemsOf(const engine::SceneObject& container);

    int _lastTab = 0;
    bool _checkPending = true;  // evaluate in the next update (the scene has just loaded)
};
