/*
 * Decides whether a wardrobe item is open for the player's record and paints the cell that shows
 * it. The shop calls HandOver first, because SetItem paints at once and a locked cell needs the
 * lock frame from it. SetItem keeps a copy of the item, and a press on an open cell passes the
 * cell to the shop's callback, which does the dressing.
 */
#include "game/meta/shop_item_ui.hpp"

#include <cctype>
#include <utility>

#include "game/data/data_manager.hpp"

using Halvane::Scripts::Managers::DataManager;

std::string ShopItem::Id() const { return Cloth ? Cloth->Id : std::string(); }

std::string ShopItem::DisplayName() const {
    std::string id = Id();
    std::string suffix;
    if (id.rfind("PA_", 0) == 0) id.erase(0, 3);
    if (id.rfind("CAPE_", 0) == 0) {
        id.erase(0, 5);
        suffix = " Cape";
    }
    std::string name;
    for (std::size_t i = 0; i < id.size(); ++i) {
        // Underscores become spaces, and the word test looks at the original Id: "CAPE_NightSky"
        // is cut to "NightSky" and ends as "Night Sky Cape". A run of capitals stays together,
        // since a space needs a small letter before the capital.
        const char c = id[i] == '_' ? ' ' : id[i];
        // A capital after a small letter starts a word.
        if (i > 0 && std::isupper(static_cast<unsigned char>(c)) && std::islower(static_cast<unsigned char>(id[i - 1])))
            name += ' ';
        name += c;
    }
    return name + suffix;
}

// Both gates must pass. With MinLevel 3 and DayReward 2, level 3 is still locked, level 4 on day 1
// is locked too, and level 4 on day 2 is open.
bool ShopItem::UnlockedAt(int level, int dayCount) const {
    if (MinLevel >= level) return false;
    if (DayReward == 0) return true;
    return DayReward <= dayCount;
}

bool ShopItem::Unlocked() const {
    const DataManager* data = DataManager::Instance();
    if (!data) return false;
    return UnlockedAt(data->Level, data->DayCount);
}

void ShopItemUI::HandOver(std::string lockFrameSprite, std::function<void(ShopItemUI& chosen)> chosen) {
    _lockFrameSprite = std::move(lockFrameSprite);
    _chosen = std::move(chosen);
}

void ShopItemUI::SetItem(const ShopItem& shopItem, std::string frameSprite) {
    _frameSprite = std::move(frameSprite);
    _shopItem = shopItem;
    _shopItem.ShopItemUi.Reset();  // the cell's own copy points nowhere
    if (engine::Image* image = _image.Get()) {
        image->SetSprite(_shopItem.Icon);
        // The fade is set here and not in Refresh, so a cell whose item has just opened needs
        // SetItem to show its icon at full strength.
        image->SetAlpha(_shopItem.Unlocked() ? 1.0f : 0.3f);
    }
    Refresh();
}

void ShopItemUI::Refresh() {
    const bool unlocked = _shopItem.Unlocked();
    if (_lockImage) _lockImage->Object()->SetActive(!unlocked);
    if (engine::TextLabel* text = _lockText.Get()) {
        text->Object()->SetActive(!unlocked);
        text->SetText(LockText(_shopItem));
    }
    if (engine::Image* frame = _frameImage.Get())
        frame->SetSprite(unlocked ? _frameSprite : _lockFrameSprite);
}

std::string ShopItemUI::LockText(const ShopItem& item) {
    if (item.DayReward > 0) return kDayText + std::to_string(item.DayReward);
    // The first level played with the item open: the one after its MinLevel.
    return kLevelText + std::to_string(item.MinLevel + 1);
}

void ShopItemUI::SetSelected() {
    // The record is asked again at the press, so the answer does not depend on when the cell was
    // last painted.
    if (!_shopItem.Unlocked()) return;
    if (_chosen) _chosen(*this);
}

void ShopItemUI::SetUnSelected() { ShowFocus(false); }

void ShopItemUI::ShowFocus(bool shown) {
    if (_focusImage) _focusImage->Object()->SetActive(shown);
}

engine::RuleBroken ShopItemUI::CheckParts() const {
    if (!_image) return {"_image", "names no picture"};
    if (!_frameImage) return {"_frameImage", "names no frame"};
    return {};
}
