// The wardrobe screen: which items a player's level and counted days open, the
// order a tab lists them in, the cells' locks and texts, the tab counts, the
// new-items page once per level, and the cells pressed where a finger presses
// them in the main scene (dressing the preview and the worn set the runner
// reads; a locked cell doing nothing), their rows scrolled to the chosen cell.
#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <regex>
#include <array>
#include <chrono>
#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "engine/app/game_world.hpp"
#include "engine/app/world_pointer.hpp"
#include "engine/core/log.hpp"
#include "engine/core/world.hpp"
#include "engine/data/resources.hpp"
#include "engine/data/scene_file.hpp"
#include "engine/platform/preferences.hpp"
#include "engine/render/builtin_meshes.hpp"
#include "engine/render/mesh_filter.hpp"
#include "engine/render/mesh_renderer.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/scroll_rect.hpp"
#include "engine/ui/text_label.hpp"
#include "game/data/data_manager.hpp"
#include "game/data/game_data.hpp"
#include "game/data/save_load_manager.hpp"
#include "game/game_setup.hpp"
#include "game/meta/daily_manager.hpp"
#include "game/characters/character.hpp"
#include "game/meta/runner_shop.hpp"
#include "game/meta/shop_manager.hpp"
#include "game/runner/worn_set.hpp"
#include "game/wardrobe/cloth_manager.hpp"
#include "tests/support/game_scene.hpp"
#include "tests/support/param_names.hpp"
#include "tests/support/recorder.hpp"
#include "tests/support/scoped_state.hpp"
#include "tests/support/taps.hpp"

using namespace Halvane::Scripts::Managers;

namespace {

// One step of the simulated game time. Frame counts in the tests convert through it: Frames(40) is
// about 0.67 s and Frames(240) is 4 s.
constexpr float kFrame = 1.0f / 60.0f;
// The wall clock of the main-scene tests: 24 December 2026, 10:00 UTC, moved on by the tests.
const std::chrono::system_clock::time_point kToday{std::chrono::seconds(1798106400)};
// Seconds added to kToday. It is a global that outlives a test, so the fixture's SetUp puts it
// back to 0. Stepping frames does not change it; a test moves the wall clock by assigning to it.
double g_clockSeconds = 0.0;
// Handed to the fixture's clock as a function, so an assignment to g_clockSeconds in the middle of
// a test counts at the next reading without building a new clock.
double ClockSeconds() { return g_clockSeconds; }
// Ends in a slash because tab and page names are appended directly: kCard + "Hat" + "Page" is the
// hats' page, kCard + "HatTab/Count" the count on its tab.
const std::string kCard = "Canvas/Loadout/ShopPanel/Card/";

// ---------------------------------------------------------------- gates

struct GateCase {
    const char* what;
    // The first two numbers are the item's gates, the last two the player's state. A gate of 0
    // holds nothing back.
    int minLevel, dayReward, level, dayCount;
    bool unlocked;
};

class ShopGates : public ::testing::TestWithParam<GateCase> {};

// The two gates compare differently. The level gate wants the player beyond MinLevel, since that
// level has to be completed, while the day gate is passed as soon as the count equals DayReward.
// Both must pass.
TEST_P(ShopGates, AnItemOpensOnceItsLevelIsCompletedAndItsDayCounted) {
    const GateCase& c = GetParam();
    ShopItem item;
    item.MinLevel = c.minLevel;
    item.DayReward = c.dayReward;
    EXPECT_EQ(item.UnlockedAt(c.level, c.dayCount), c.unlocked);
}

// The rows stand on either side of each boundary: MinLevel 3 is shut at level 3 and open at 4,
// DayReward 2 is shut at count 1 and open at 2. The row 5, 2, 3, 4 has its day passed (4 against
// 2) but not its level (3 against 5), so one passed gate is not enough.
INSTANTIATE_TEST_SUITE_P(
    Table, ShopGates,
    ::testing::Values(GateCase{"open from the first level", 0, 0, 1, 0, true},
                      GateCase{"level 3 is locked on level 1", 3, 0, 1, 0, false},
                      GateCase{"level 3 is locked while level 3 is played", 3, 0, 3, 0, false},
                      GateCase{"level 3 opens on level 4", 3, 0, 4, 0, true},
                      GateCase{"day 2 is locked on the first counted day", 0, 2, 5, 1, false},
                      GateCase{"day 2 opens on the second day", 0, 2, 5, 2, true},
                      GateCase{"day 2 stays open later", 0, 2, 5, 6, true},
                      GateCase{"a day passed does not open a level not reached", 5, 2, 3, 4, false},
                      GateCase{"both gates passed", 5, 2, 6, 2, true}),
    testing_support::NamedByWhat());

// ---------------------------------------------------------------- sorting

TEST(ShopSorting, DayItemsComeFirstByDayThenByLevelThenByOrderEqualOnesKeepTheirPlace) {
    // (DayReward, MinLevel, Order)
    const std::vector<std::array<int, 3>> authored = {{0, 2, 0}, {3, 0, 10}, {1, 0, 20}, {0, 1, 30}, {0, 1, 30}};
    // Sorted returns pointers into this vector, so it is filled completely first; a push_back
    // after the sort could move the items and leave the pointers dangling.
    std::vector<ShopItem> items;
    for (const auto& [day, level, order] : authored) {
        ShopItem item;
        item.DayReward = day;
        item.MinLevel = level;
        item.Order = order;
        items.push_back(item);
    }
    std::vector<const ShopItem*> sorted = ShopManager::Sorted(items);
    // Traced: day 1 (items[2]) comes before day 3 (items[1]), then the items without a day by
    // level, the two of level 1 before the one of level 2. Items 3 and 4 have equal keys, and
    // comparing addresses rather than values is what shows that they kept their places.
    std::vector<const ShopItem*> expected = {&items[2], &items[1], &items[3], &items[4], &items[0]};
    EXPECT_EQ(sorted, expected);
    EXPECT_EQ(items[0].MinLevel, 2) << "the list itself keeps its order";
}

// ---------------------------------------------------------------- a tab from a container

class ShopContainer : public ::testing::Test {
protected:
    // The members below are built before this body runs, so the component types are registered
    // with the world already in place, and before a test adds a component to it.
    ShopContainer() { game::RegisterGameComponents(); }
    // Declared before the world, so it is destroyed after it: whatever the world still does while
    // it is torn down happens with the temporary folder in use. inUse comes last because it refers
    // to world.
    testing_support::ScopedDataFolder data{testing_support::MakeTempDir()};
    engine::World world;
    engine::ActiveWorld inUse{world};
};

// The tab is given a container and no items, so the shop has to build the list from the
// container's children. A child counts as an item when it carries a Cloth, and its Order comes
// from its place among all the children, ten per place.
TEST_F(ShopContainer, ATabWithoutItemsListsItsContainersItemsEveryOneOpenOrderedByPlace) {
    engine::SceneObject* container = world.CreateObject("Hats");
    for (const char* name : {"Cap", "Stand", "Fez"}) {
        engine::SceneObject* child = world.CreateObject(name, &container->GetTransform());
        // Stand keeps its place between the two hats but gets no Cloth, which separates "skipped
        // as an item" from "skipped in the numbering".
        if (std::string(name) == "Stand") continue;
        child->AddComponent<engine::MeshFilter>()->SetSharedMesh(
            engine::BuiltinMeshes::Get({{"shape", "Box"}, {"size", {0.3, 0.2, 0.3}}}));
        child->AddComponent<engine::MeshRenderer>();
        child->AddComponent<Cloth>()->BodyPart = BodyPart::Hat;
    }
    engine::SceneObject* holder = world.CreateObject("Shop");
    // The holder is inactive while the component is added and the tab is pushed, so whatever the
    // shop does when it becomes active finds its tab list already filled.
    holder->SetActive(false);
    auto* shop = holder->AddComponent<ShopManager>();
    ShopTab tab;
    tab.ClothContainer = container;
    shop->_shopTabs.push_back(tab);
    holder->SetActive(true);
    // Called directly, so the list is built here without stepping any frames.
    shop->CheckCloths();
    const std::vector<ShopItem>& items = shop->_shopTabs[0].ShopItems;
    ASSERT_EQ(items.size(), 2u) << "the plain object is not an item";
    EXPECT_EQ(items[0].Id(), "Cap");
    EXPECT_EQ(items[0].Order, 0);
    EXPECT_EQ(items[0].Icon, "Icons/Cap");
    EXPECT_EQ(items[1].Id(), "Fez");
    // Cap is child 0 and gets 0, Stand would be 10, and Fez as child 2 gets 20. Numbering just the
    // items would have given Fez 10.
    EXPECT_EQ(items[1].Order, 20) << "the plain object still counts for the order";
    EXPECT_EQ(items[1].Icon, "") << "no icon of that name";
    // With neither gate set, the items made from a container are open to a player on any level and
    // day, so both are also expected in the cloth manager's stock below.
    for (const ShopItem& item : items) {
        EXPECT_EQ(item.MinLevel, 0);
        EXPECT_EQ(item.DayReward, 0);
        EXPECT_TRUE(item.Cloth->IsUnlocked);
    }
    std::vector<std::string> stocked;
    for (const auto& copy : ClothManager::Existing()->Clothes()) stocked.push_back(copy->Id);
    EXPECT_EQ(stocked, (std::vector<std::string>{"Cap", "Fez"}));
}

// ---------------------------------------------------------------- the main scene

class ShopScene : public ::testing::Test {
protected:
    // A failed world set-up is fatal here, and GoogleTest then skips the test body, so the tests
    // can use the world without checking it again.
    void SetUp() override {
        g_clockSeconds = 0.0;
        ASSERT_TRUE(testing_support::SetUpGameSceneWorld(world));
    }
    // The start screen of a player on `level` whose calendar has counted `dayCount` days and
    // who has started the game earlier today, so the calendar stays shut.
    void Open(int level, int dayCount = 0, bool lastStartYesterday = false) {
        GameData saved;
        saved.Level = level;
        saved.DayCount = dayCount;
        saved.LastLogin = DailyManager::FormatLogin(lastStartYesterday ? kToday - std::chrono::hours(24) : kToday);
        ASSERT_TRUE(SaveLoadManager::Save(saved, "RV.dat", "/GD"));
        ASSERT_TRUE(world.LoadMainScene((engine::Resources::AssetsRoot() / "scenes" / "Main.json").string()));
        // The start-up work of the loaded scene gets two steps before a test looks at it or taps.
        Frames(2);
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) world.Step(kFrame);
    }
    // The frame after the tap lets the game act on it, so a caller can check the result on the
    // next line. An ASSERT in a helper like this ends the helper, not the calling test.
    void TapOn(const std::string& name) {
        ASSERT_TRUE(testing_support::TapOn(world, name));
        Frames(1);
    }
    void OpenShop() { TapOn("WardrobeBtn"); }
    // A press on the part of a cell its row shows (a cell at the row's edge is partly hidden).
    void PressCell(const std::string& tab, const std::string& id) {
        engine::SceneObject* cell = Cell(tab, id);
        ASSERT_NE(cell, nullptr) << "no shown " << id;
        // The cell's rectangle is cut with that of its scroll view: the larger of the two minimums
        // and the smaller of the two maximums. A cell from x = 500 to 620 in a view ending at 540
        // leaves 500 to 540, and the press lands at 520, where the cell can be hit.
        const engine::UiRect shown = cell->GetComponent<engine::RectTransform>()->ScreenRect();
        const engine::UiRect view =
            world.Find(kCard + tab + "Page/Scroll")->GetComponent<engine::RectTransform>()->ScreenRect();
        const glm::vec2 lo = glm::max(shown.min, view.min), hi = glm::min(shown.Max(), view.Max());
        // At least 8 pixels of the cell's width must show. For a cell wholly outside the view lo.x
        // would lie beyond hi.x, and the middle of that would be no point on the cell.
        ASSERT_LT(lo.x + 8.0f, hi.x) << id << " is out of sight";
        testing_support::TapAt(world, (lo + hi) * 0.5f);
        Frames(1);
    }
    // Gives null when the tab's page is not showing, because world.Find does not return it then,
    // as well as when the page has no such cell. A test therefore selects the tab first.
    engine::SceneObject* Cell(const std::string& tab, const std::string& id) {
        engine::SceneObject* page = world.Find(kCard + tab + "Page");
        if (!page) return nullptr;
        engine::Transform* found = ShopManager::CellHolderOf(page)->GetTransform().Find(id + "Cell");
        return found ? found->Object() : nullptr;
    }
    // Finding the part is not enough: the child lookup also returns parts that are switched off,
    // so the active flag decides. A part that does not exist counts as not shown.
    static bool Shown(engine::SceneObject* cell, const char* part) {
        engine::Transform* t = cell->GetTransform().Find(part);
        return t && t->Object()->ActiveSelf();
    }
    // Reads the text of a part whether or not it is switched on, which the lock texts of open
    // cells need. The part must exist and carry a TextLabel, since nothing is checked on the way.
    static std::string Text(engine::SceneObject* object, const char* part) {
        return object->GetTransform().Find(part)->Object()->GetComponent<engine::TextLabel>()->text;
    }
    // Unlike Text, this goes through world.Find, so the label must be showing when it is called;
    // the result is used without a null check.
    std::string Label(const std::string& path) { return world.Find(path)->GetComponent<engine::TextLabel>()->text; }
    // The cells the new-items page shows.
    std::vector<std::string> NewPageCells() {
        std::vector<std::string> shown;
        engine::SceneObject* page = world.Find(kCard + "NewPage");
        if (!page) return shown;
        for (engine::Transform* cell : ShopManager::CellHolderOf(page)->GetTransform().Children())
            if (cell->Object()->ActiveSelf()) shown.push_back(cell->Object()->Name());
        return shown;
    }
    // Lists the ids in the cloth manager's stock. Duplicates are kept, so an item stocked twice
    // appears twice and fails a comparison. Sorting makes the result independent of the order of
    // stocking; it goes by character code, which puts "CAPE_Hero" before "Cap".
    std::vector<std::string> Copies() {
        std::vector<std::string> ids;
        for (const auto& copy : ClothManager::Existing()->Clothes()) ids.push_back(copy->Id);
        std::sort(ids.begin(), ids.end());
        return ids;
    }
    // Read from the preview's own cloth manager, not from the saved preference, so the tests can
    // check the two separately.
    std::string PreviewWears() {
        auto* preview = world.Find("ShopPreview")->GetComponent<PlayerClothManager>();
        return WornSet::WornIds(*preview);
    }

    // These guards replace process-wide state for one test. They stand before the world because
    // members are destroyed in reverse: the world goes first, while the layer names, screen, data
    // folder and clock it was using are still in force.
    testing_support::ScopedLayerNames layers;
    testing_support::ScopedPublisher publisher;
    testing_support::ScopedHaptics haptics;
    testing_support::ScopedScreen screen{540, 960};
    testing_support::ScopedDataFolder data{testing_support::MakeTempDir()};
    testing_support::ScopedFixedClock clock{kToday, ClockSeconds};
    engine::World world;
};

struct RefusalCase {
    const char* what;
    const char* pointer;  // JSON pointer into the ShopManager component
    // Typed as JSON so that one column can hold a number, an object path or a null.
    nlohmann::json value;
    const char* line;     // what the refusal says
};

class ShopRefusals : public ShopScene, public ::testing::WithParamInterface<RefusalCase> {};

// Takes the shipped scene, changes one field of the ShopManager component, writes the result to a
// temporary folder and loads that. The load must fail, and an error line must contain the path of
// the field, so that a scene author can find it.
TEST_P(ShopRefusals, ABrokenShopFieldIsRefusedAtLoadWithTheFieldNamed) {
    const RefusalCase& c = GetParam();
    std::ifstream in(engine::Resources::AssetsRoot() / "scenes" / "Main.json");
    // The scene is edited as data, so each row breaks exactly one field and the rest stays as
    // shipped. The edit goes into components[0], which relies on ShopManager being the first
    // component of its object.
    nlohmann::json scene = nlohmann::json::parse(in);
    for (nlohmann::json& object : scene["objects"])
        if (object["name"] == "ShopManager") object["components"][0][nlohmann::json::json_pointer(c.pointer)] = c.value;
    const std::string path = testing_support::MakeTempDir() + "/Main.json";
    std::ofstream(path) << scene.dump();
    // Started before the load, so the errors written during it are caught.
    engine::LogCapture log;
    EXPECT_FALSE(world.LoadMainScene(path));
    bool named = false;
    // A substring is searched for in every error line, so other errors and text around the message
    // do not matter.
    for (const std::string& line : log.Texts(engine::LogLevel::Error)) named = named || line.find(c.line) != std::string::npos;
    EXPECT_TRUE(named) << "no line with \"" << c.line << "\"";
}

// The indices in the JSON pointer come back in the message: /_shopTabs/1/ShopItems/2/MinLevel is
// reported as _shopTabs[1].ShopItems[2].MinLevel. The rows with a wrong page or button name
// objects that do exist but lack the needed child, so it is the structure that is refused, not an
// unknown path.
INSTANTIATE_TEST_SUITE_P(
    Table, ShopRefusals,
    ::testing::Values(
        RefusalCase{"a level gate below 0", "/_shopTabs/1/ShopItems/2/MinLevel", -1,
                    "_shopTabs[1].ShopItems[2].MinLevel: must be 0 or more"},
        RefusalCase{"a day gate below 0", "/_shopTabs/0/ShopItems/0/DayReward", -2, "DayReward: must be 0 or more"},
        RefusalCase{"a page without its cell holder", "/_shopTabs/2/TabContent", "Canvas/Loadout/ShopPanel/Title",
                    "_shopTabs[2].TabContent: has no cell holder"},
        RefusalCase{"a new-items page without its cell holder", "/NewTabContent", "Canvas/Loadout/ShopPanel/Shade",
                    "NewTabContent: has no cell holder"},
        RefusalCase{"a tab button without its mark", "/_shopTabs/0/Button", "Canvas/Loadout/ShopPanel/Shade:Image",
                    "_shopTabs[0].Button: has no child to mark the selected tab"},
        RefusalCase{"an item naming no item", "/_shopTabs/3/ShopItems/1/Cloth", nullptr,
                    "_shopTabs[3].ShopItems[1].Cloth: names no item"}),
    testing_support::NamedByWhat());

// A player on level 1 with no counted day has no new items, so the shop opens on the hats. Closing
// must also take the preview's stage away and bring the start screen back.
TEST_F(ShopScene, TheWardrobeButtonOpensTheShopOnTheFirstTabAndBackCloses) {
    Open(1);
    EXPECT_EQ(world.Find("ShopPanel"), nullptr) << "the shop shows over the start screen";
    OpenShop();
    ASSERT_NE(world.Find("ShopPanel"), nullptr);
    EXPECT_NE(world.Find("ShopPreview/Stage/Model"), nullptr) << "no preview";
    EXPECT_NE(world.Find(kCard + "HatPage"), nullptr);
    EXPECT_EQ(world.Find(kCard + "FacePage"), nullptr);
    EXPECT_EQ(world.Find(kCard + "NewPage"), nullptr);
    TapOn("CloseShop");
    EXPECT_EQ(world.Find("ShopPanel"), nullptr);
    EXPECT_EQ(world.Find("ShopPreview/Stage"), nullptr);
    EXPECT_NE(world.Find("StartButton"), nullptr);
}

struct CellCase {
    const char* what;
    int level, dayCount;
    const char* tab;
    const char* id;
    bool locked;
    const char* lockText;
};

class ShopCells : public ShopScene, public ::testing::WithParamInterface<CellCase> {};

// Lock, text, icon opacity and frame all have to agree with the one unlocked state. The lock text
// is checked for open cells too, where it is filled in but switched off.
TEST_P(ShopCells, ALockedCellShowsItsFadedIconTheLockAndWhatOpensIt) {
    const CellCase& c = GetParam();
    Open(c.level, c.dayCount);
    OpenShop();
    // Needed because the shop may open on the new-items page, for example on level 9 with day 3
    // just counted; the cell could not be found there.
    TapOn(std::string(c.tab) + "Tab");
    engine::SceneObject* cell = Cell(c.tab, c.id);
    ASSERT_NE(cell, nullptr);
    EXPECT_EQ(Shown(cell, "Lock"), c.locked);
    EXPECT_EQ(Shown(cell, "LockText"), c.locked);
    EXPECT_EQ(Text(cell, "LockText"), c.lockText) << "the text is set in both states";
    auto* picture = cell->GetTransform().Find("Picture")->Object()->GetComponent<engine::Image>();
    EXPECT_EQ(picture->sprite, std::string("Icons/") + c.id);
    EXPECT_FLOAT_EQ(picture->color.a, c.locked ? 0.3f : 1.0f);
    EXPECT_EQ(cell->GetComponent<engine::Image>()->sprite, c.locked ? "Shop/LockFrame" : "Shop/Frame");
}

// The level in the text is one more than the item's level gate. The crown is locked on level 2 and
// open on 3, so its gate is 2 and its text says 3; the cap without a gate says 1. The day is
// written as it is: the top hat opens at count 3 and says Day 3.
INSTANTIATE_TEST_SUITE_P(
    Table, ShopCells,
    ::testing::Values(CellCase{"the crown on level 1", 1, 0, "Hat", "Crown", true, "Unlock on\nLevel 3"},
                      CellCase{"the crown while level 2 is played", 2, 0, "Hat", "Crown", true, "Unlock on\nLevel 3"},
                      CellCase{"the crown on level 3", 3, 0, "Hat", "Crown", false, "Unlock on\nLevel 3"},
                      CellCase{"the cap from the start", 1, 0, "Hat", "Cap", false, "Unlock on\nLevel 1"},
                      CellCase{"the top hat before its day", 9, 2, "Hat", "TopHat", true, "Unlock on\nDay 3"},
                      CellCase{"the top hat on its day", 9, 3, "Hat", "TopHat", false, "Unlock on\nDay 3"},
                      CellCase{"the flippers on the second day", 1, 2, "Feet", "PA_Flippers", false,
                               "Unlock on\nDay 2"}),
    testing_support::NamedByWhat());

// A count gives open items over all items, while the row lists the locked ones as well. That is
// why the hats read 2 of 3 and still show three cells.
TEST_F(ShopScene, EachTabCountsItsOpenItemsAndListsDayItemsFirst) {
    Open(5);
    OpenShop();
    EXPECT_EQ(Label(kCard + "HatTab/Count"), "2 <#6f89a6>/ 3");   // cap, crown; the top hat waits for day 3
    EXPECT_EQ(Label(kCard + "BodyTab/Count"), "2 <#6f89a6>/ 3");  // vest, hoodie
    EXPECT_EQ(Label(kCard + "SpecialTab/Count"), "0 <#6f89a6>/ 3");
    TapOn("HatTab");  // from the new items of level 4
    std::vector<std::string> order;
    for (engine::Transform* cell : ShopManager::CellHolderOf(world.Find(kCard + "HatPage"))->GetTransform().Children())
        order.push_back(cell->Object()->Name());
    // The top hat leads although it is locked, because day items sort before level items; the cap
    // then precedes the crown by its lower level.
    EXPECT_EQ(order, (std::vector<std::string>{"TopHatCell", "CapCell", "CrownCell"}));
}

// The shop stays open while the day changes, so the count, the lock and the spawner's stock must
// all follow without the page being opened again.
TEST_F(ShopScene, ADayTheCalendarCountsOpensItsItemsInTheShopAtOnce) {
    Open(9, 2);
    OpenShop();
    TapOn("HatTab");
    EXPECT_EQ(Label(kCard + "HatTab/Count"), "2 <#6f89a6>/ 3");
    EXPECT_TRUE(Shown(Cell("Hat", "TopHat"), "Lock"));

    // Midnight passes while the game runs, and the calendar checks again: the third day.
    g_clockSeconds = 14 * 3600;
    DailyManager::Instance()->CheckReward(false);
    Frames(1);
    EXPECT_EQ(DataManager::Instance()->DayCount, 3);
    EXPECT_EQ(Label(kCard + "HatTab/Count"), "3 <#6f89a6>/ 3");
    EXPECT_FALSE(Shown(Cell("Hat", "TopHat"), "Lock"));
    const std::vector<std::string> stock = Copies();
    EXPECT_TRUE(std::find(stock.begin(), stock.end(), "TopHat") != stock.end()) << "not handed to the spawner";
}

TEST_F(ShopScene, TheOpenItemsAreTheClothSpawnersStockAndOpeningAgainMakesNothingTwice) {
    Open(3);
    // The items open on level 3 with no counted day: the hats among them are the cap and the
    // crown, while the top hat is missing until day 3.
    const std::vector<std::string> open = {"Boots", "CAPE_Hero", "Cap", "Crown", "Glasses", "Shorts", "Sneakers", "Vest"};
    EXPECT_EQ(Copies(), open) << "the shop stocks the spawner when the scene loads";
    OpenShop();
    TapOn("CloseShop");
    OpenShop();
    // The list keeps duplicates, so a second stocking on reopening would show here as repeated
    // ids. The child count below checks the same for the cells: three hats, three cells.
    EXPECT_EQ(Copies(), open);
    TapOn("HatTab");
    EXPECT_EQ(ShopManager::CellHolderOf(world.Find(kCard + "HatPage"))->GetTransform().ChildCount(), 3);
}

// Follows one choice through the three places that must agree: the preview model, the cell's focus
// mark and the saved preference. A second hat replaces the first, since both belong to the same
// body part.
TEST_F(ShopScene, PressingAnOpenCellDressesThePreviewAndTheWornSetALockedOneDoesNothing) {
    Open(3);
    OpenShop();
    TapOn("HatTab");  // from the new items of level 2
    PressCell("Hat", "Crown");
    EXPECT_EQ(PreviewWears(), "Crown");
    EXPECT_TRUE(Shown(Cell("Hat", "Crown"), "Focus"));
    EXPECT_EQ(engine::Preferences::Shared().GetString(WornSet::kKey), "Crown");
    PressCell("Hat", "Cap");
    EXPECT_EQ(PreviewWears(), "Cap");
    EXPECT_FALSE(Shown(Cell("Hat", "Crown"), "Focus")) << "two hats marked";
    EXPECT_TRUE(Shown(Cell("Hat", "Cap"), "Focus"));

    TapOn("HatTab");
    PressCell("Hat", "TopHat");  // day 3 not counted yet
    EXPECT_EQ(PreviewWears(), "Cap");
    EXPECT_FALSE(Shown(Cell("Hat", "TopHat"), "Focus"));
    // The refused press must leave the saved set alone as well as the preview, or the runner would
    // wear a locked hat in the next level.
    EXPECT_EQ(engine::Preferences::Shared().GetString(WornSet::kKey), "Cap");

    // The next start of the game: the preview wears it again and its cell is marked.
    world.ReloadMainScene();
    Frames(2);
    OpenShop();  // on the tab shown last
    EXPECT_EQ(PreviewWears(), "Cap");
    EXPECT_TRUE(Shown(Cell("Hat", "Cap"), "Focus"));
}

// The page is tied to the level just completed: a player on level 5 gets the items that level 4
// opened, and ClothesUnlocked_4 records that the page has been shown. The record stops the page
// from opening by itself again, but its tab stays usable.
TEST_F(ShopScene, TheNewItemsPageShowsOnceAfterTheLevelThatOpenedThem) {
    Open(5);  // level 4 completed: the hoodie and the jeans
    OpenShop();
    ASSERT_NE(world.Find(kCard + "NewPage"), nullptr) << "the shop did not open on the new items";
    EXPECT_EQ(world.Find(kCard + "HatPage"), nullptr);
    EXPECT_EQ(NewPageCells(), (std::vector<std::string>{"HoodieCell", "JeansCell"}));
    EXPECT_EQ(Label(kCard + "NewTab/Count"), "2");
    EXPECT_EQ(engine::Preferences::Shared().GetInt("ClothesUnlocked_4"), 1);
    // With the new-items page in front, no ordinary tab may carry the selection mark.
    for (const char* tab : {"HatTab", "FaceTab", "BodyTab"})
        EXPECT_FALSE(world.Find(kCard + tab + "/Mark")) << tab << " marked";

    TapOn("CloseShop");
    OpenShop();
    EXPECT_EQ(world.Find(kCard + "NewPage"), nullptr) << "shown twice";
    // Reads the preferences from disk again, so the check that follows sees what was saved and not
    // a value held in memory alone.
    ASSERT_TRUE(engine::Preferences::Shared().Load());
    EXPECT_EQ(engine::Preferences::Shared().GetInt("ClothesUnlocked_4"), 1) << "not on disk";
    // Its tab still counts what its page shows, and the page still shows them.
    EXPECT_EQ(Label(kCard + "NewTab/Count"), "2");
    TapOn("NewTab");
    EXPECT_EQ(NewPageCells(), (std::vector<std::string>{"HoodieCell", "JeansCell"}));
}

// The third counted day opens the top hat: the wardrobe opens on it, its tab counts it, and
// so it stays however often the wardrobe opens that day.
TEST_F(ShopScene, TheNewItemsPageHoldsTheItemsADayOpenedAndItsTabCountsThem) {
    // Level 1 has no completed level behind it, so what the page shows here can come from the day
    // alone. Days have keys of their own, ClothesUnlocked_Day3 beside ClothesUnlocked_4, so the
    // two kinds of record do not collide.
    Open(1, 3);
    OpenShop();
    ASSERT_NE(world.Find(kCard + "NewPage"), nullptr) << "the shop did not open on the day's items";
    EXPECT_EQ(NewPageCells(), (std::vector<std::string>{"TopHatCell"}));
    EXPECT_EQ(Label(kCard + "NewTab/Count"), "1");
    EXPECT_EQ(engine::Preferences::Shared().GetInt("ClothesUnlocked_Day3"), 1);
    for (int again = 0; again < 2; ++again) {
        TapOn("CloseShop");
        OpenShop();
        EXPECT_EQ(world.Find(kCard + "NewPage"), nullptr) << "shown by itself twice";
        TapOn("NewTab");
        EXPECT_EQ(NewPageCells(), (std::vector<std::string>{"TopHatCell"}));
        EXPECT_EQ(Label(kCard + "NewTab/Count"), "1");
    }
}

// Items without a gate are open on level 1 but are not new, so the page stays away.
// CheckIfRewardExists takes the completed level: 4 opened the hoodie and the jeans, 10 opens
// nothing.
TEST_F(ShopScene, NoNewItemsPageOnTheFirstLevelOrAfterALevelThatOpenedNothing) {
    Open(1);
    OpenShop();
    EXPECT_EQ(world.Find(kCard + "NewPage"), nullptr);
    auto* shop = ShopManager::Instance();
    EXPECT_FALSE(shop->CheckIfRewardExists(10));
    EXPECT_TRUE(shop->CheckIfRewardExists(4));
    EXPECT_FALSE(shop->CheckRewards());
}

// The runners' page: a runner with a price is bought with banked coins when they are enough,
// and runs next; too few say so and change nothing; one the player has is chosen for free.
TEST_F(ShopScene, TheRunnersPageBuysARunnerWithCoinsAndChoosesOnesThePlayerHas) {
    Open(3);
    // Chosen to lie between two prices: SKY costs 500 and is refused, MOSS takes 250 and leaves
    // 50.
    DataManager::Instance()->Coins = 300;
    OpenShop();
    TapOn("RunnersTab");
    ASSERT_NE(world.Find(kCard + "RunnersPage"), nullptr) << "the runners' page did not show";
    EXPECT_EQ(world.Find(kCard + "HatPage"), nullptr);
    EXPECT_EQ(Label(kCard + "RunnersTab/Count"), "1 <#6f89a6>/ 3");
    const std::string row = kCard + "RunnersPage/Scroll/Cells/";
    EXPECT_EQ(Label(row + "SKYCell/Price"), "500");
    EXPECT_EQ(Label(row + "RUBYCell/Price"), "OWNED");

    // One tap on a cell is the whole purchase. A refused one must leave the coins and the current
    // runner as they were and show the message.
    TapOn("SKYCell");
    EXPECT_EQ(DataManager::Instance()->Coins, 300);
    EXPECT_EQ(Label(kCard + "RunnersPage/Message"), RunnerShop::kTooFewCoins);
    EXPECT_EQ(CharacterManager::Instance()->CurrentCharacterName(), "RUBY");

    TapOn("MOSSCell");
    EXPECT_EQ(DataManager::Instance()->Coins, 50);
    // Loads the save file anew, since the manager's value alone would not show that the purchase
    // survives a restart.
    EXPECT_EQ(SaveLoadManager::Load("RV.dat", "/GD")->Coins, 50) << "bought, but not saved";
    EXPECT_EQ(CharacterManager::Instance()->CurrentCharacterName(), "MOSS");
    EXPECT_EQ(Label(row + "MOSSCell/Price"), "OWNED");
    EXPECT_TRUE(world.Find(row + "MOSSCell/Focus"));
    EXPECT_FALSE(world.Find(row + "RUBYCell/Focus"));
    EXPECT_EQ(Label(kCard + "RunnersTab/Count"), "2 <#6f89a6>/ 3");

    // Going to RUBY and back to MOSS must cost nothing. With 50 coins left a second purchase could
    // not succeed either, so the runner's name is checked along with the coins.
    TapOn("RUBYCell");
    TapOn("MOSSCell");
    EXPECT_EQ(DataManager::Instance()->Coins, 50) << "a runner bought twice";
    EXPECT_EQ(CharacterManager::Instance()->CurrentCharacterName(), "MOSS");
    TapOn("HatTab");
    EXPECT_EQ(world.Find(kCard + "RunnersPage"), nullptr) << "the runners' page stayed over the hats";
}

// ---------------------------------------------------------------- the calendar's gifts

// Each day of the calendar shows its gift, today's is named in the popup, and an item's day
// leads to the wardrobe, which opens on it.
TEST_F(ShopScene, TheCalendarsDaysShowTheirGiftsAndTodaysLeadsToTheWardrobe) {
    Open(1, 2, true);  // the third counted day
    ASSERT_NE(world.Find("Canvas/Daily"), nullptr) << "the calendar did not pop up";
    std::vector<std::string> names, pictures;
    for (int day = 1; day <= 7; ++day) {
        const std::string cell = "Canvas/Daily/Panel/Day" + std::to_string(day);
        names.push_back(Label(cell + "/Name"));
        // A stamped day's picture is not found and adds nothing, so the seven names stand against
        // five pictures, those of days 3 to 7.
        if (engine::SceneObject* gift = world.Find(cell + "/Gift"))
            pictures.push_back(gift->GetComponent<engine::Image>()->sprite);
    }
    EXPECT_EQ(names, (std::vector<std::string>{"50 coins", "Flippers", "Top Hat", "100 coins", "Night Cape",
                                               "150 coins", "Dino"}));
    // Days 1 and 2 are stamped; from today on the gifts' pictures show.
    EXPECT_EQ(pictures, (std::vector<std::string>{"Icons/TopHat", "Daily/Coins", "Icons/CAPE_Night", "Daily/Coins",
                                                  "Icons/Dino"}));
    EXPECT_EQ(Label("Canvas/Daily/Panel/Hint"), "Today's gift: Top Hat");
    // The popup needs its opening animation finished before the button is tapped where it finally
    // stands; the 40 frames after the tap give it time to go away.
    Frames(40);  // the calendar grows in
    TapOn("DailyWardrobe");
    Frames(40);
    EXPECT_EQ(world.Find("Canvas/Daily"), nullptr) << "the calendar stayed over the wardrobe";
    EXPECT_EQ(NewPageCells(), (std::vector<std::string>{"TopHatCell"}));
    EXPECT_EQ(Label(kCard + "NewTab/Count"), "1");
}

// A day of coins banks them as it is counted, and its popup has no way to the wardrobe.
TEST_F(ShopScene, ADayOfCoinsBanksThemAsItIsCounted) {
    Open(1, 3, true);
    EXPECT_EQ(DataManager::Instance()->DayCount, 4);
    EXPECT_EQ(DataManager::Instance()->Coins, 100);
    EXPECT_EQ(SaveLoadManager::Load("RV.dat", "/GD")->Coins, 100) << "not saved with the day";
    EXPECT_EQ(Label("Canvas/Daily/Panel/Hint"), "Today's gift: 100 coins");
    EXPECT_EQ(world.Find("Canvas/Daily/Panel/DailyWardrobe"), nullptr);
}

// Midnight passes while the game runs: the day is counted when the app comes back from the
// background, and the next when the start screen next shows, with the calendar over it.
TEST_F(ShopScene, ADayThatPassesWhileTheGameRunsIsCountedWhenItComesBackOrTheStartScreenShows) {
    Open(1, 1);
    g_clockSeconds = 24 * 3600;
    Frames(2);
    EXPECT_EQ(DataManager::Instance()->DayCount, 1) << "counted with nobody looking";
    // Pause followed by resume stands for the app going to the background and coming back; the day
    // is counted after the pair.
    world.SendApplicationPause(true);
    world.SendApplicationPause(false);
    Frames(2);
    EXPECT_EQ(DataManager::Instance()->DayCount, 2);
    EXPECT_NE(world.Find("Canvas/Daily"), nullptr) << "no calendar over the start screen";
    // The calendar would otherwise lie over the start button that is tapped next.
    ASSERT_TRUE(testing_support::CloseDailyCalendar(world));
    Frames(40);

    g_clockSeconds = 48 * 3600;
    ASSERT_TRUE(testing_support::TapOn(world, "StartButton"));
    Frames(2);
    world.SendApplicationPause(true);
    world.SendApplicationPause(false);
    Frames(2);
    EXPECT_EQ(DataManager::Instance()->DayCount, 3) << "the day was not counted in play";
    EXPECT_EQ(world.Find("Canvas/Daily"), nullptr) << "the calendar popped up over the level";
    g_clockSeconds = 72 * 3600;
    world.ReloadMainScene();  // the level left: the start screen shows
    Frames(3);
    // One day per step: 2 after the first return, 3 during play, 4 after the reload. The count in
    // play has already recorded the 26th, so the reload on the 27th adds just one.
    EXPECT_EQ(DataManager::Instance()->DayCount, 4);
    EXPECT_NE(world.Find("Canvas/Daily"), nullptr) << "no calendar over the start screen";
    EXPECT_EQ(Label("Canvas/Daily/Panel/Day4/Name"), "100 coins") << "the reloaded calendar is not painted";
}

// "Unlock on Level N" means the same on the wardrobe's locks and the stage select's: locked
// while a level before N is played, open while N is. Every lock of both screens, levels 1 to 10.
class LockWording : public ShopScene, public ::testing::WithParamInterface<int> {};

// For a lock that names level N, a player on level 2 must find "Level 3" locked and a player on 3
// must find it open. Item cells keep their text when open, so both sides are checked there; a
// stage shows the wording just while it is locked.
TEST_P(LockWording, BothScreensLocksReadAndMeanTheSameLevel) {
    // The whitespace pattern accepts the line break the cells write between "on" and "Level". Day
    // locks do not match and are skipped.
    const std::regex levelLock(R"(Unlock on\s+Level (\d+)$)");
    int stageLocksSeen = 0, itemLocksSeen = 0;
    for (const int level : {GetParam()}) {
        // With seven counted days, the whole week of the calendar, the level is what still keeps
        // items locked.
        Open(level, 7);
        OpenShop();
        for (const char* tab : {"Hat", "Face", "Body", "Cape", "Legs", "Feet", "Special"}) {
            TapOn(std::string(tab) + "Tab");
            engine::SceneObject* holder = ShopManager::CellHolderOf(world.Find(kCard + tab + "Page"));
            for (engine::Transform* t : holder->GetTransform().Children()) {
                std::smatch n;
                // Kept in a named string because the match holds iterators into it; n[1] is read
                // after the search and would dangle with a temporary.
                const std::string lock = Text(t->Object(), "LockText");
                if (!std::regex_search(lock, n, levelLock)) continue;  // a day's lock
                ++itemLocksSeen;
                EXPECT_EQ(Shown(t->Object(), "Lock"), level < std::stoi(n[1]))
                    << t->Object()->Name() << " reads \"" << lock << "\" on level " << level;
            }
        }
        TapOn("CloseShop");
        TapOn("StagesBtn");
        Frames(240);  // a stage reached since the screen last showed plays its unlock first
        for (const char* stage : {"Meadow", "Dunes", "Frost"}) {
            const std::string cell = "Canvas/Loadout/StagesPanel/Card/" + std::string(stage);
            std::smatch n;
            const std::string name = Label(cell + "/Name");
            // The lock object is found just while it shows, so a null means the stage is open. An
            // open stage carries its plain name and must have no lock.
            const bool locked = world.Find(cell + "/Lock") != nullptr;
            if (!std::regex_search(name, n, levelLock)) {
                EXPECT_FALSE(locked) << stage << " locked on level " << level << " without saying until when";
                continue;
            }
            ++stageLocksSeen;
            EXPECT_TRUE(locked) << stage << " reads \"" << name << "\" on level " << level;
            EXPECT_LT(level, std::stoi(n[1])) << stage << " on level " << level;
        }
        TapOn("CloseStages");
    }
    // Level 10 opens everything; before it some lock of each screen is read.
    if (GetParam() < 8) {
        // Guards against a test that passes without checking anything, for example when the
        // wording changes and the pattern matches no text.
        EXPECT_GT(itemLocksSeen, 0);
        EXPECT_GT(stageLocksSeen, 0);
    }
}

// The end of the range is excluded, so this makes ten tests, levels 1 to 10.
INSTANTIATE_TEST_SUITE_P(Levels, LockWording, ::testing::Range(1, 11));

// Every row shows whole cells, on a phone and in a square or wide window, and a press at
// the middle of any cell chooses it.
class ShopRows : public ShopScene, public ::testing::WithParamInterface<std::pair<int, int>> {};

TEST_P(ShopRows, EveryCellOfARowShowsWholeAndAPressAtItsMiddleChoosesIt) {
    {
        const auto [width, height] = GetParam();
        // Laid over the fixture's 540 x 960 screen for this block and set before the scene loads,
        // so the layout is made for the tested size from the start.
        testing_support::ScopedScreen screen(width, height);
        // Level 10 and seven counted days open the items, so a press that chooses nothing points
        // to the layout or the hit test and not to a lock.
        Open(10, 7);
        OpenShop();
        for (const char* tab : {"Hat", "Face", "Body", "Cape", "Legs", "Feet", "Special"}) {
            TapOn(std::string(tab) + "Tab");
            Frames(1);
            const engine::UiRect view =
                world.Find(kCard + tab + "Page/Scroll")->GetComponent<engine::RectTransform>()->ScreenRect();
            engine::SceneObject* holder = ShopManager::CellHolderOf(world.Find(kCard + tab + "Page"));
            for (engine::Transform* cell : holder->GetTransform().Children()) {
                // Measured anew for each cell, because an earlier press may have scrolled the row.
                const engine::UiRect shown = cell->Object()->GetComponent<engine::RectTransform>()->ScreenRect();
                const std::string where =
                    cell->Object()->Name() + " at " + std::to_string(width) + "x" + std::to_string(height);
                // Half a pixel of tolerance absorbs rounding in the layout; a cell cut off by more
                // than that is not whole.
                EXPECT_GE(shown.min.x, view.min.x - 0.5f) << where;
                EXPECT_LE(shown.Max().x, view.Max().x + 0.5f) << where;
                testing_support::TapAt(world, shown.Center());
                Frames(1);
                EXPECT_TRUE(Shown(cell->Object(), "Focus")) << where << ": the press chose nothing";
            }
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Screens, ShopRows,
                         ::testing::Values(std::pair{540, 960}, std::pair{800, 800}, std::pair{1280, 720}));

}  // namespace

// The wardrobe in a landscape window: its card stands in the bottom right corner under the
// title, and the dressed model beside it in the part left free, not behind it. Turned upright
// while it shows, the card goes back across the bottom and the model stands above it.
TEST_F(ShopScene, InALandscapeWindowTheModelStandsBesideTheCard) {
    // Held in an optional so that the landscape size can be ended in the middle of the test. It is
    // built in place, which needs no copy or move of the guard.
    std::optional<testing_support::ScopedScreen> landscape(std::in_place, 1280, 720);
    Open(1);
    OpenShop();
    Frames(2);
    auto cardRect = [this] { return world.Find("Canvas/Loadout/ShopPanel/Card")->GetComponent<engine::RectTransform>()->ScreenRect(); };
    auto modelAt = [this] {
        // When the model has no point on the screen this gives -1, which the checks for a position
        // above 0 then reject.
        return engine::WorldPointer::ScreenPointOf(world, *world.Find("ShopPreview/Stage/Model")).value_or(glm::vec2(-1.0f));
    };
    const engine::UiRect title = world.Find("Canvas/Loadout/ShopPanel/Title")->GetComponent<engine::RectTransform>()->ScreenRect();
    engine::UiRect card = cardRect();
    glm::vec2 model = modelAt();
    EXPECT_GE(card.min.x, 0.0f);
    EXPECT_LE(card.Max().x, 1280.0f);
    EXPECT_GE(card.min.y, 0.0f);
    // Screen y grows upwards here, so the card's top edge has to stay below the title's bottom
    // edge.
    EXPECT_LT(card.Max().y, title.min.y) << "the card reaches the title";
    EXPECT_GT(model.x, 0.0f);
    EXPECT_LT(model.x, card.min.x - 100.0f) << "the model stands behind the card";
    // The free part runs from 0 to the card's left edge, so its middle is half of that edge: a
    // card starting at x = 700 would want the model at 350, give or take 40.
    EXPECT_NEAR(model.x, card.min.x / 2.0f, 40.0f) << "in the middle of the part left free";

    // Destroying the guard brings back the fixture's screen with the shop still open, so the next
    // frames must lay the same page out again.
    landscape.reset();  // 540 x 960 again
    Frames(2);
    card = cardRect();
    model = modelAt();
    EXPECT_NEAR(card.min.x, 0.0f, 1.0f);
    EXPECT_NEAR(card.Max().x, 540.0f, 1.0f);
    EXPECT_NEAR(card.min.y, 0.0f, 1.0f);
    // The middle of the 540 pixel width. With the card across the whole bottom, the model is
    // centred on the screen and no longer on a free part beside it.
    EXPECT_NEAR(model.x, 270.0f, 2.0f);
    EXPECT_GT(model.y, card.Max().y) << "the model stands above the card";
}
