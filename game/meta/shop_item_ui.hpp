// ShopItem and ShopItemUI: one wardrobe item as the shop lists it, and the cell
// that shows it.
//
// An item opens once the player has completed its MinLevel (the level being
// played is above it) and, when it has a DayReward, once the daily calendar
// has counted that many days. A locked cell shows its icon faded, the lock and
// what opens it in the lock frame; an open cell its icon in its tab's frame. What
// opens it reads as the stage select's locks do, and means the same: "Unlock on
// Level 4" is open while level 4 is played (an item whose MinLevel is 3, open once
// level 3 is completed), "Unlock on Day 2" for an item with a day gate, whichever
// gate holds it.
// Pressing an open cell dresses the player and the shop's preview in the item;
// a locked cell ignores the press.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "engine/core/component.hpp"
#include "engine/core/ref.hpp"
#include "engine/core/scene_object.hpp"
#include "engine/core/type_table.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/text_label.hpp"
#include "game/wardrobe/cloth.hpp"

class ShopItemUI;

struct ShopItem {
    engine::Ref<::Cloth> Cloth;
    std::string Icon;           // sprite of the cell's picture
    std::int32_t MinLevel = 0;  // open once this level is completed; 0: from the first level
    std::int32_t DayReward = 0; // open from this counted day on; 0: no day gate
    std::int32_t Price = 0;     // kept; nothing is bought
    std::int32_t Order = 0;     // last sort key among a tab's items
    engine::Ref<ShopItemUI> ShopItemUi;  // the item's cell once made; not authored

    // The item's Cloth Id, "" without a Cloth.
    std::string Id() const;
    // The item's name for a player: its Id in words, its kind's prefix dropped ("TopHat" is
    // "Top Hat", "PA_Flippers" "Flippers", "CAPE_Night" "Night Cape").
    std::string DisplayName() const;
    // Open for the player's record now (level being played and counted days).
    bool Unlocked() const;
    // Open at a level being played and a count of days.
    bool UnlockedAt(int level, int dayCount) const;

    template <class B> static void Reflect(B& t) {
        t.Field("Cloth", &ShopItem::Cloth);
        t.Field("Icon", &ShopItem::Icon);
        t.Field("MinLevel", &ShopItem::MinLevel, [](std::int32_t v) { return v >= 0 ? "" : "must be 0 or more"; });
        t.Field("DayReward", &ShopItem::DayReward, [](std::int32_t v) { return v >= 0 ? "" : "must be 0 or more"; });
        t.Field("Price", &ShopItem::Price);
        t.Field("Order", &ShopItem::Order);
    }
};

class ShopItemUI : public engine::Component {
public:
    static constexpr const char* kDayText = "Unlock on\nDay ";
    static constexpr const char* kLevelText = "Unlock on\nLevel ";

    // What opens the item, as its lock says it.
    static std::string LockText(const ShopItem& item);

    engine::Ref<engine::Image> _image;       // the item's picture
    engine::Ref<engine::Image> _frameImage;  // the cell's frame
    engine::Ref<engine::Image> _focusImage;  // the mark of the item being worn
    engine::Ref<engine::TextLabel> _lockText;
    engine::Ref<engine::Image> _lockImage;

    // What the shop that makes the cell hands it: the frame of a locked item, and what to
    // do when the player chooses the cell's open item.
    void HandOver(std::string lockFrameSprite, std::function<void(ShopItemUI& chosen)> chosen);
    // Binds the cell to the item and paints it, with `frameSprite` as its open frame.
    void SetItem(const ShopItem& shopItem, std::string frameSprite);
    // Repaints the lock, its text and the frame from the item's state now.
    void Refresh();
    // An open item: handed to the shop (worn by the player and the preview) and marked. A
    // locked one: nothing.
    void SetSelected();
    // Takes the mark away.
    void SetUnSelected();
    // Shows or hides the mark.
    void ShowFocus(bool shown);

    const ShopItem& Item() const { return _shopItem; }

    template <class B> static void Reflect(B& t) {
        t.Field("_image", &ShopItemUI::_image);
        t.Field("_frameImage", &ShopItemUI::_frameImage);
        t.Field("_focusImage", &ShopItemUI::_focusImage);
        t.Field("_lockText", &ShopItemUI::_lockText);
        t.Field("_lockImage", &ShopItemUI::_lockImage);
        t.Rule([](const ShopItemUI& cell) { return cell.CheckParts(); });
        t.Operation("SetSelected", &ShopItemUI::SetSelected);
        t.Operation("SetUnSelected", &ShopItemUI::SetUnSelected);
    }

private:
    engine::RuleBroken CheckParts() const;

    ShopItem _shopItem;
    std::string _lockFrameSprite;
    std::function<void(ShopItemUI&)> _chosen;
    std::string _frameSprite;
};
