/*
 * Runs the wardrobe's page of runners, with one cell cloned from a template for each entry of the
 * character list. The shop manager's TabShown signal shows or hides the page, and showing it
 * repaints the cells from the player's record. A press goes from the cell to the shop as a list
 * index; the shop buys the runner if needed, makes it the current one and repaints. Cells and
 * runners are matched by index alone, so the list's order must not change once cells exist.
 */
#include "game/meta/runner_shop.hpp"

#include "engine/core/log.hpp"
#include "engine/core/transform.hpp"
#include "engine/core/world.hpp"
#include "game/characters/character.hpp"
#include "game/data/data_manager.hpp"
#include "game/meta/shop_manager.hpp"

using Halvane::Scripts::Characters::Character;
using Halvane::Scripts::Managers::CharacterManager;
using Halvane::Scripts::Managers::CharacterSelection;
using Halvane::Scripts::Managers::DataManager;

void RunnerCell::Choose() {
    if (RunnerShop* shop = _shop.Get()) shop->Choose(_index);
}

void RunnerShop::Awake() {
    // The signal carries the index of whichever tab was pressed, so another tab's press is what
    // hides this page.
    ShopManager::TabShown.Listen(*this, [this](int index) { ShowPage(index == kTabIndex); });
    if (Message) Message->Object()->SetActive(false);
}

void RunnerShop::ShowPage(bool shown) {
    if (Page) Page->SetActive(shown);
    if (auto* button = Object()->GetComponent<engine::Image>()) {
        const ShopManager* shop = ShopManager::Instance();
        button->color = shown ? shop->_tabFocusColor : shop->_tabColor;
        if (engine::Transform* mark = button->GetTransform().GetChild(0)) mark->Object()->SetActive(shown);
    }
    if (shown) Refresh();
}

void RunnerShop::MakeCells() {
    const CharacterManager* manager = CharacterManager::Instance();
    // Equal sizes mean the cells are already made, so repeated refreshes clone nothing. When the
    // list has grown, the loop starts at the first runner without a cell.
    if (!manager || !CellTemplate || !Cells || _cells.size() == manager->Characters.size()) return;
    for (std::size_t i = _cells.size(); i < manager->Characters.size(); ++i) {
        engine::SceneObject* copy = GetWorld().Instantiate(*CellTemplate->Object(), &Cells->GetTransform());
        const Character* runner = manager->Characters[i].Get();
        copy->SetName((runner ? runner->CharacterName : std::string("Runner")) + "Cell");
        copy->SetActive(true);
        auto* cell = copy->GetComponent<RunnerCell>();
        // A press does nothing until the cell knows its shop, and the index tells the shop which
        // runner was meant.
        cell->_shop = this;
        cell->_index = static_cast<int>(i);
        _cells.emplace_back(cell);
    }
}

void RunnerShop::Refresh() {
    MakeCells();
    const CharacterManager* manager = CharacterManager::Instance();
    if (!manager) return;
    const std::string running = manager->CurrentCharacterName();
    int owned = 0;
    for (std::size_t i = 0; i < manager->Characters.size() && i < _cells.size(); ++i) {
        const Character* runner = manager->Characters[i].Get();
        RunnerCell* cell = _cells[i].Get();
        if (!runner || !cell) continue;
        const bool has = CharacterSelection::Owned(runner->CharacterName, runner->Price);
        owned += has ? 1 : 0;
        if (cell->_picture) cell->_picture->color = runner->CharColor;
        if (cell->_name) cell->_name->SetText(runner->CharacterName);
        if (cell->_price) cell->_price->SetText(has ? std::string(kOwnedText) : std::to_string(runner->Price));
        if (cell->_coin) cell->_coin->SetActive(!has);
        if (cell->_focus) cell->_focus->SetActive(runner->CharacterName == running);
    }
    if (TabText)
        TabText->SetText(std::to_string(owned) + ShopManager::kCountSeparator +
                         std::to_string(manager->Characters.size()));
    if (Cells) ShopManager::ArrangeRow(*Cells);
}

void RunnerShop::Choose(int index) {
    CharacterManager* manager = CharacterManager::Instance();
    if (!manager || index < 0 || index >= static_cast<int>(manager->Characters.size())) return;
    const Character* runner = manager->Characters[index].Get();
    if (!runner) return;
    if (!CharacterSelection::Owned(runner->CharacterName, runner->Price)) {
        DataManager* data = DataManager::Instance();
        // The price itself is enough: with a price of 250, 249 coins are refused and 250 leave 0.
        // The return comes before anything is stored, so a refusal changes neither coins nor
        // choice.
        if (data->Coins < runner->Price) return Say(kTooFewCoins);
        data->RemoveCoins(runner->Price, true);
        CharacterSelection::StoreOwned(runner->CharacterName);
        engine::Log::Trace("runner bought " + runner->CharacterName + " for " + std::to_string(runner->Price));
    }
    // Reached both after a purchase and for a runner already owned, so buying also selects.
    manager->SetCurrentCharacterName(runner->CharacterName);
    engine::Log::Trace("runner chosen " + runner->CharacterName);
    Refresh();
}

void RunnerShop::Say(const std::string& message) {
    engine::Log::Trace("runner refused: " + message);
    if (!Message) return;
    Message->SetText(message);
    Message->Object()->SetActive(true);
    // Without this, the timer of an earlier message would hide the new one early: after refusals
    // at 0 s and 1 s, the text would go at 1.8 s instead of 2.8 s.
    CancelInvokes();
    Invoke([this] {
        if (Message) Message->Object()->SetActive(false);
    }, kMessageSeconds);
}
