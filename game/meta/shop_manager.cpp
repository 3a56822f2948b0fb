/*
 * Builds the wardrobe's tabs and cells, opens items as the player's level and day count grow, and
 * dresses the player and the preview. A check requested by the calendar or a scene reload waits
 * for the next Update, where CheckCloths fills the item lists, registers open cloths and makes or
 * repaints cells. CheckRewards gathers what opened last on the "new" page, and TabClick switches
 * pages and tells other pages through TabShown. The tabs' item lists are the shared state: they
 * link items to their cells, and pointers into them are handed out, so they must not be rebuilt
 * carelessly.
 */
#include "game/meta/shop_manager.hpp"

#include <algorithm>
#include <filesystem>
#include <numeric>

#include "engine/core/log.hpp"
#include "engine/core/transform.hpp"
#include "engine/core/world.hpp"
#include "engine/data/resources.hpp"
#include "engine/platform/preferences.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/scroll_rect.hpp"
#include "game/data/data_manager.hpp"
#include "game/framework/scroll_rect_extensions.hpp"
#include "game/meta/daily_manager.hpp"
#include "game/wardrobe/cloth_manager.hpp"

using Halvane::Scripts::Helpers::ScrollRectExtensions;
using Halvane::Scripts::Managers::DailyManager;
using Halvane::Scripts::Managers::DataManager;

void ShopManager::Awake() {
    // A second manager first passes its scene's references to the kept one; otherwise the kept
    // manager would go on pointing at the previous scene's objects.
    if (_instance && _instance.Get() != this) HandSceneTo(*_instance);
    PersistentSingleton<ShopManager>::Awake();
    // A day the calendar counts may open items: look at them again in the next update.
    if (_instance.Get() == this) DailyManager::Checked.Listen(*this, [this] { _checkPending = true; });
}

// The tabs are replaced whole, including their items' links to cells. The pending check then makes
// the kept manager build cells in the new scene. A new scene reference of this class must be added
// here too.
void ShopManager::HandSceneTo(ShopManager& kept) const {
    kept.PlayerClothManager = PlayerClothManager;
    kept.ShopPlayerClothManager = ShopPlayerClothManager;
    kept._shopTabs = _shopTabs;
    kept._shopItemUI = _shopItemUI;
    kept._cpiCloths = _cpiCloths;
    kept._tabColor = _tabColor;
    kept._tabFocusColor = _tabFocusColor;
    kept.LockFrameSprite = LockFrameSprite;
    kept.NewFrameSprite = NewFrameSprite;
    kept.NewTabContent = NewTabContent;
    kept.NewTabText = NewTabText;
    kept._checkPending = true;
}

void ShopManager::Update() {
    // The rows follow the window: a page shown is fitted again to its view each frame.
    for (const ShopTab& tab : _shopTabs)
        if (tab.TabContent && tab.TabContent->ActiveInHierarchy())
            if (engine::SceneObject* holder = CellHolderOf(tab.TabContent.Get())) ArrangeRow(*holder);
    if (NewTabContent && NewTabContent->ActiveInHierarchy())
        if (engine::SceneObject* holder = CellHolderOf(NewTabContent.Get())) ArrangeRow(*holder);
    if (!_checkPending) return;
    // Cleared before the work, so a request raised while the check runs is kept for the next
    // update. Several requests between two updates cost one check.
    _checkPending = false;
    if (_shopTabs.empty() && _cpiCloths.empty()) return;  // a scene without the shop
    CheckCloths();
}

// Items with a day gate come first, by day, then the rest by MinLevel and Order: days 3, 0, 1 come
// out as 1, 3, 0. The pointers lead into the caller's vector and are good only while it is neither
// resized nor destroyed.
std::vector<const ShopItem*> ShopManager::Sorted(const std::vector<ShopItem>& items) {
    std::vector<const ShopItem*> sorted;
    sorted.reserve(items.size());
    for (const ShopItem& item : items) sorted.push_back(&item);
    std::stable_sort(sorted.begin(), sorted.end(), [](const ShopItem* a, const ShopItem* b) {
        const bool aDay = a->DayReward != 0, bDay = b->DayReward != 0;
        if (aDay != bDay) return aDay;
        if (a->DayReward != b->DayReward) return a->DayReward < b->DayReward;
        if (a->MinLevel != b->MinLevel) return a->MinLevel < b->MinLevel;
        return a->Order < b->Order;
    });
    return sorted;
}

// Follows the page's fixed layout: its third child is the scrolling view, whose first child holds
// the cells. Null when either is absent. ScrollViewOf walks the same path upwards, so the two must
// change together.
engine::SceneObject* ShopManager::CellHolderOf(const engine::SceneObject* page) {
    if (!page) return nullptr;
    const engine::Transform* third = page->GetTransform().GetChild(2);
    const engine::Transform* holder = third ? third->GetChild(0) : nullptr;
    return holder ? holder->Object() : nullptr;
}

// Makes items for a tab without an authored list. They get no level or day gate, just a cloth, an
// icon and an order.
std::vector<ShopItem> ShopManager::ItemsOf(const engine::SceneObject& container) {
    std::vector<ShopItem> items;
    const auto& children = container.GetTransform().Children();
    for (std::size_t i = 0; i < children.size(); ++i) {
        Cloth* cloth = children[i]->Object()->GetComponent<Cloth>();
        if (!cloth) continue;  // still counts for the order
        ShopItem item;
        item.Cloth = cloth;
        const std::string icon = "Icons/" + cloth->Object()->Name();
        std::error_code error;
        // The form with an error code does not throw on a file system error; such an icon is
        // treated as not found and Icon stays empty.
        if (std::filesystem::exists(engine::Resources::SpritePath(icon), error)) item.Icon = icon;
        // Taken from the child's place, skipped children included: cloths at places 0 and 2 get 0
        // and 20.
        item.Order = static_cast<std::int32_t>(10 * i);
        items.push_back(std::move(item));
    }
    return items;
}

void ShopManager::CheckCloths() {
    ClothManager* spawner = ClothManager::Instance();
    // These cloths are added without an unlock test, whatever the player's level or day.
    for (const engine::Ref<Cloth>& cloth : _cpiCloths)
        if (cloth && spawner) spawner->AddCloth(cloth.Get());
    // Comes before the unlock tests below, which read the level and day count from this record.
    DataManager::Instance()->LoadData();

    BuildItems();
    for (ShopTab& tab : _shopTabs) {
        int unlocked = 0;
        // New cells are made in this order, which becomes their order in the row, while the stored
        // list keeps its own.
        for (const ShopItem* sorted : Sorted(tab.ShopItems)) {
            auto& item = const_cast<ShopItem&>(*sorted);  // our own list; the order is only a view
            Cloth* cloth = item.Cloth.Get();
            if (!cloth) continue;
            cloth->Init();
            if (item.Unlocked()) {
                cloth->IsUnlocked = true;
                if (spawner) spawner->AddCloth(cloth);
            }
            // On a later check the cell already exists, so it is repainted in place and no second
            // one is cloned. SetItem also lifts the fade of an item that has opened since.
            if (ShopItemUI* cell = item.ShopItemUi.Get()) {
                cell->SetItem(item, tab.FrameSprite);
                continue;
            }
            // The cell goes to the first tab whose body part matches the cloth, which need not be
            // the tab that lists the item; the frame still comes from the listing tab. With no
            // matching tab, no cell is made.
            for (const ShopTab& home : _shopTabs) {
                if (home.BodyPart != cloth->BodyPart) continue;
                if (engine::SceneObject* holder = CellHolderOf(home.TabContent.Get()))
                    item.ShopItemUi = MakeCell(*holder, item, tab.FrameSprite);
                break;
            }
        }
        for (const ShopItem& item : tab.ShopItems) unlocked += item.Unlocked() ? 1 : 0;
        if (tab.TabText)
            tab.TabText->SetText(std::to_string(unlocked) + kCountSeparator + std::to_string(tab.ShopItems.size()));
    }
    // A separate pass, because any tab's items may have added cells to another tab's row.
    for (const ShopTab& tab : _shopTabs)
        if (engine::SceneObject* holder = CellHolderOf(tab.TabContent.Get())) ArrangeRow(*holder);
    ShowWorn();
}

ShopItemUI* ShopManager::MakeCell(engine::SceneObject& holder, const ShopItem& item, const std::string& frameSprite) {
    if (!_shopItemUI) return nullptr;
    engine::SceneObject* copy = GetWorld().Instantiate(*_shopItemUI->Object(), &holder.GetTransform());
    // CheckRewards finds an existing cell by this name, so both places must build it the same way.
    copy->SetName(item.Id() + "Cell");
    copy->SetActive(true);
    auto* cell = copy->GetComponent<ShopItemUI>();
    // The callback holds a Ref and tests it on each press instead of keeping a raw pointer to the
    // shop. HandOver precedes SetItem, which already needs the lock frame.
    cell->HandOver(LockFrameSprite, [shop = engine::Ref<ShopManager>(this)](ShopItemUI& chosen) {
        ShopManager* owner = shop.Get();
        if (!owner) return;
        // Dressing comes first, since ShowWorn sets the marks from what the preview wears by then.
        owner->SetItemSelected(chosen.Item());
        chosen.ShowFocus(true);
        owner->ShowWorn(&chosen);
    });
    cell->SetItem(item, frameSprite);
    return cell;
}

// Places the active cells from left to right and sizes the row to hold them. Hidden cells take no
// room, so callers set cells active or inactive before calling this.
void ShopManager::ArrangeRow(engine::SceneObject& holder) {
    auto* row = holder.GetComponent<engine::RectTransform>();
    if (!row) return;
    std::vector<engine::RectTransform*> cells;
    for (engine::Transform* child : holder.GetTransform().Children()) {
        engine::SceneObject* object = child->Object();
        auto* rect = object->GetComponent<engine::RectTransform>();
        if (rect && object->ActiveSelf()) cells.push_back(rect);
    }
    // Whole cells across the row's view: as many as fit at kSmallestCellScale of their size
    // at most (all of them when they fit as they are), shrunk to fill it exactly. A cell cut
    // in half at the view's edge is never where a row rests.
    float scale = 1.0f;
    const engine::Transform* viewTransform = holder.GetTransform().Parent();
    auto* view = viewTransform ? viewTransform->Object()->GetComponent<engine::RectTransform>() : nullptr;
    if (view && !cells.empty()) {
        const float width = cells.front()->sizeDelta.x;
        // One gap is set aside for the left edge; after that each cell counts with the gap that
        // follows it.
        const float room = view->Size().x - kCellGap;
        if (width > 0.0f && room > 0.0f) {
            // Suppose a gap of 10, a smallest scale of 0.8, eight cells of width 100 and a view of
            // 410. Room is 400, 400 / 90 gives 4 whole cells, and the scale is (400 / 4 - 10) /
            // 100 = 0.9. Four cells then take 10 + 4 * 100 = 410, exactly the view.
            const int fit = static_cast<int>(room / (width * kSmallestCellScale + kCellGap));
            // The lower bound keeps the division below from dividing by zero in a very narrow
            // view. The upper bound is at least 1 because the cell list was tested as not empty.
            const int whole = std::clamp(fit, 1, static_cast<int>(cells.size()));
            // The scale is capped at 1, so a few cells in a wide view keep their size instead of
            // growing to fill it. The first cell's width stands for the whole row, so the fit is
            // exact for cells of equal width.
            scale = std::min(1.0f, (room / static_cast<float>(whole) - kCellGap) / width);
        }
    }
    // (Run each frame a page shows: what already stands where it should is left alone.)
    float x = kCellGap;
    for (engine::RectTransform* rect : cells) {
        const float width = rect->sizeDelta.x * scale;
        const glm::vec3 size(scale, scale, 1.0f);
        if (rect->GetTransform().LocalScale() != size) rect->GetTransform().SetLocalScale(size);
        if (rect->anchorMin != glm::vec2(0.0f, 0.5f) || rect->anchorMax != glm::vec2(0.0f, 0.5f))
            rect->SetAnchors({0.0f, 0.5f}, {0.0f, 0.5f});
        if (rect->pivot != glm::vec2(0.5f)) rect->SetPivot({0.5f, 0.5f});
        // With the anchor at the row's left edge and the pivot in the cell's middle, the position
        // is the cell's centre. In the example above the first cell stands at 10 + 45 = 55 and the
        // next at 155.
        const glm::vec2 at(x + width * 0.5f, 0.0f);
        if (rect->anchoredPosition != at) rect->SetAnchoredPosition(at);
        x += width + kCellGap;
    }
    // By now x has passed the last cell and its gap, so it is the row's full width; the height is
    // kept.
    if (row->sizeDelta.x != x) row->SetSizeDelta({x, row->sizeDelta.y});
}

// A list that already has items is left alone. That keeps authored lists, the links to made cells
// and the pointers handed out by ItemsOfDay intact, and makes repeated calls harmless.
void ShopManager::BuildItems() {
    for (ShopTab& tab : _shopTabs)
        if (tab.ShopItems.empty() && tab.ClothContainer) tab.ShopItems = ItemsOf(*tab.ClothContainer);
}

std::vector<const ShopItem*> ShopManager::ItemsOfDay(int day) {
    BuildItems();
    std::vector<const ShopItem*> items;
    // Day 0 means no day gate, so without the test for a positive day, asking for day 0 would
    // return the ungated items. The pointers lead into the tabs' own lists.
    for (const ShopTab& tab : _shopTabs)
        for (const ShopItem& item : tab.ShopItems)
            if (day > 0 && item.DayReward == day) items.push_back(&item);
    return items;
}

// Refills the "new" page on each call, but returns true only when it also opened that page by
// itself.
bool ShopManager::CheckRewards() {
    engine::SceneObject* holder = CellHolderOf(NewTabContent.Get());
    if (!holder) return false;
    BuildItems();
    DataManager* data = DataManager::Instance();
    data->LoadData();
    // What opened last: the level just completed, and today's count of days.
    std::vector<const ShopItem*> fresh;
    bool byLevel = false, byDay = false;
    for (const ShopTab& tab : _shopTabs)
        for (const ShopItem& item : tab.ShopItems) {
            if (!item.Unlocked()) continue;
            // While level 4 is played, level 3 was the last completed, so items with MinLevel 3
            // are new. Zero is excluded because at level 1 it would equal Level - 1 and make
            // ungated items look new.
            const bool level = item.MinLevel != 0 && item.MinLevel == data->Level - 1;
            const bool day = item.DayReward != 0 && item.DayReward == data->DayCount;
            if (!level && !day) continue;
            fresh.push_back(&item);
            byLevel |= level;
            byDay |= day;
        }

    // The page shows exactly these, and its tab counts them; a cell is made once per item.
    for (engine::Transform* child : holder->GetTransform().Children()) child->Object()->SetActive(false);
    std::string ids;
    for (const ShopItem* item : fresh) {
        engine::Transform* kept = holder->GetTransform().Find(item->Id() + "Cell");
        // Only a direct child of this holder counts as this page's cell; anything else found under
        // the name leads to a new cell.
        if (kept && kept->Parent() == &holder->GetTransform()) {
            kept->Object()->SetActive(true);
            if (auto* cell = kept->Object()->GetComponent<ShopItemUI>()) cell->SetItem(*item, NewFrameSprite);
        } else {
            MakeCell(*holder, *item, NewFrameSprite);
        }
        ids += (ids.empty() ? "" : ",") + item->Id();
    }
    ArrangeRow(*holder);
    if (NewTabText) NewTabText->SetText(std::to_string(fresh.size()));
    if (engine::Log::Tracing())
        engine::Log::Trace("shop new tab " + std::to_string(fresh.size()) + (ids.empty() ? "" : " " + ids));
    // By this point the page and its count are already repainted, so an empty result still clears
    // out old items.
    if (fresh.empty()) return false;

    // Shown by itself the first time for this level and for this day.
    engine::Preferences& preferences = engine::Preferences::Shared();
    std::vector<std::string> keys;
    if (byLevel) keys.push_back(kRewardKey + std::to_string(data->Level - 1));
    if (byDay) keys.push_back(kDayRewardKey + std::to_string(data->DayCount));
    bool unseen = false;
    // One unseen key is enough. If the level's items were shown yesterday and today's count of
    // days brings another, the day key is still unset and the page opens again.
    for (const std::string& key : keys) unseen |= preferences.GetInt(key, 0) != 1;
    if (!unseen) return false;
    if (engine::Log::Tracing()) engine::Log::Trace("shop new items " + ids);
    TabClick(-1);
    // Both keys are marked together because the page just opened shows the level's and the day's
    // items at once.
    for (const std::string& key : keys) preferences.SetInt(key, 1);
    preferences.Save();
    return true;
}

// Compares MinLevel alone, ignoring day gates and whether the item is open. It does not fill the
// lists, so tabs still waiting for BuildItems add nothing.
bool ShopManager::CheckIfRewardExists(int level) const {
    for (const ShopTab& tab : _shopTabs)
        for (const ShopItem& item : tab.ShopItems)
            if (item.MinLevel == level) return true;
    return false;
}

void ShopManager::TabClick(int index) {
    // The index is a body part's number, or negative for a special page: -1 for new items, -2 for
    // the runners. Just the body part tabs are remembered.
    if (index >= 0) _lastTab = index;
    if (engine::Log::Tracing()) engine::Log::Trace("shop tab " + std::to_string(index));
    if (NewTabContent) NewTabContent->SetActive(index == -1);
    for (const ShopTab& tab : _shopTabs) {
        const bool selected = static_cast<int>(tab.BodyPart) == index;
        if (engine::Image* button = tab.Button.Get()) {
            button->color = selected ? _tabFocusColor : _tabColor;
            if (engine::Transform* mark = button->GetTransform().GetChild(0)) mark->Object()->SetActive(selected);
        }
        if (tab.TabContent) tab.TabContent->SetActive(selected);
    }
    // Pages outside the tab list follow this signal; the runners' page shows or hides itself by
    // it.
    TabShown.Raise(GetWorld(), index);
    // The page opens on what the preview wears.
    for (const ShopTab& tab : _shopTabs) {
        if (static_cast<int>(tab.BodyPart) != index || !ShopPlayerClothManager) continue;
        // The preview's active clothes are compared by Id, not by object. A match passes its cell
        // to ShowWorn, which scrolls the row to it.
        for (const ShopItem& item : tab.ShopItems) {
            ShopItemUI* cell = item.ShopItemUi.Get();
            if (!cell || !item.Cloth) continue;
            for (const engine::Ref<Cloth>& own : ShopPlayerClothManager->AllClothes())
                if (own && own->IsActive() && own->Id == item.Id()) ShowWorn(cell);
        }
    }
}

void ShopManager::SetItemSelected(const ShopItem& shopItem) {
    Cloth* cloth = shopItem.Cloth.Get();
    // The leading :: is needed because the member of the same name hides the class. Player and
    // preview are dressed separately, so either may be absent.
    if (::PlayerClothManager* player = PlayerClothManager.Get()) player->WearCloth(cloth, true);
    if (::PlayerClothManager* preview = ShopPlayerClothManager.Get()) preview->WearCloth(cloth, true);
}

// Sets the marks on the tabs' linked cells from the preview's active clothes, so it must run after
// any change of dress. Without a preview the marks stay as they are. A null chosen cell updates
// the marks without scrolling.
void ShopManager::ShowWorn(ShopItemUI* chosen) {
    const ::PlayerClothManager* preview = ShopPlayerClothManager.Get();
    if (!preview) return;
    auto worn = [&](const std::string& id) {
        for (const engine::Ref<Cloth>& own : preview->AllClothes())
            if (own && own->IsActive() && own->Id == id) return true;
        return false;
    };
    for (const ShopTab& tab : _shopTabs)
        for (const ShopItem& item : tab.ShopItems)
            if (ShopItemUI* cell = item.ShopItemUi.Get()) cell->ShowFocus(worn(item.Id()));
    if (!chosen) return;
    if (engine::ScrollRect* view = ScrollViewOf(*chosen))
        ScrollRectExtensions::ScrollToCenter(*view, chosen->Object()->GetComponent<engine::RectTransform>());
}

// The cell must be a direct child of its holder, because the view is taken as exactly two steps
// up; null when there is no such parent or it has no ScrollRect.
engine::ScrollRect* ShopManager::ScrollViewOf(const ShopItemUI& cell) {
    const engine::Transform* holder = cell.GetTransform().Parent();
    const engine::Transform* view = holder ? holder->Parent() : nullptr;
    return view ? view->Object()->GetComponent<engine::ScrollRect>() : nullptr;
}

// Returns the first problem, named by its place, such as "_shopTabs[2].ShopItems[0].Cloth"; an
// empty result means the layout holds. It secures what the other methods count on: a child on each
// button for the mark, and a cell holder in each page.
engine::RuleBroken ShopManager::CheckPages() const {
    for (std::size_t i = 0; i < _shopTabs.size(); ++i) {
        const ShopTab& tab = _shopTabs[i];
        const std::string field = "_shopTabs[" + std::to_string(i) + "]";
        if (!tab.Button) return {field + ".Button", "names no tab button"};
        if (tab.Button->GetTransform().ChildCount() == 0)
            return {field + ".Button", "has no child to mark the selected tab"};
        if (!tab.TabContent) return {field + ".TabContent", "names no page"};
        if (!CellHolderOf(tab.TabContent.Get()))
            return {field + ".TabContent", "has no cell holder (the first child of its third child)"};
        for (std::size_t j = 0; j < tab.ShopItems.size(); ++j)
            if (!tab.ShopItems[j].Cloth)
                return {field + ".ShopItems[" + std::to_string(j) + "].Cloth", "names no item"};
    }
    // The "new" page is optional, but one that is named must have the same layout as the tabs'
    // pages.
    if (NewTabContent && !CellHolderOf(NewTabContent.Get()))
        return {"NewTabContent", "has no cell holder (the first child of its third child)"};
    // A scene without tabs needs no cell template, so it passes.
    if (!_shopTabs.empty() && !_shopItemUI) return {"_shopItemUI", "names no cell template"};
    return {};
}
