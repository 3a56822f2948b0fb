// DailyList: one day cell of the daily calendar. The calendar paints it as the
// current day (its highlighted day and frame pictures, the glow when it has one,
// no stamp) or as another day (the plain pictures; a past day's picture gives
// way to the stamp). The pictures are the daily manager's. A cell without its day
// picture, frame or stamp is refused with its file; the glow may be left out.
//
// A cell also shows its day's gift: the calendar hands it the gift's picture, shown
// as the day picture in place of the plain box (SetGift), and its name for the
// optional name line ("Top Hat", "100 coins"). GiftCoins are the coins the day
// banks when it is counted (0: none).
//
// Scene data:
//   {"type": "DailyList", "_dayImage": "Canvas/Daily/Panel/Day1/Day", "_frameImage": "Canvas/Daily/Panel/Day1",
//    "_stampImage": "Canvas/Daily/Panel/Day1/Stamp", "_effect": "Canvas/Daily/Panel/Day1/Glow"}
#pragma once

#include "engine/core/component.hpp"
#include "engine/core/ref.hpp"
#include "engine/core/type_table.hpp"
#include <string>

#include "engine/ui/image.hpp"
#include "engine/ui/text_label.hpp"

namespace Halvane::Scripts::Managers {

class DailyList : public engine::Component {
public:
    engine::Ref<engine::Image> _dayImage;    // the day picture
    engine::Ref<engine::Image> _frameImage;  // the cell frame
    engine::Ref<engine::Image> _stampImage;  // shown on past (collected) days
    engine::Ref<engine::Image> _effect;      // glow of the current day; may be absent
    engine::Ref<engine::TextLabel> _nameText;  // the gift's name; may be absent
    int GiftCoins = 0;                         // banked when the day is counted

    // The gift's picture (empty: the calendar's box) and its name.
    void SetGift(const std::string& sprite, const std::string& name);
    const std::string& GiftSprite() const { return _giftSprite; }

    // The calendar's pictures for a cell, handed over by the calendar that owns it: the
    // plain day and frame, and today's.
    struct Sprites {
        std::string day, frame, today, todayFrame;
    };

    // The current day: highlighted pictures, no stamp, the glow on; the day picture's own
    // active state stays as it is.
    void SetCurrentFrame(const Sprites& sprites);
    // Another day: the plain pictures; `clear` (a past day) hides the day picture and shows the stamp.
    void SetDefaultFrame(bool clear, const Sprites& sprites);

    template <class B> static void Reflect(B& t) {
        t.Field("_dayImage", &DailyList::_dayImage);
        t.Field("_frameImage", &DailyList::_frameImage);
        t.Field("_stampImage", &DailyList::_stampImage);
        t.Field("_effect", &DailyList::_effect);
        t.Field("_nameText", &DailyList::_nameText);
        t.Field("GiftCoins", &DailyList::GiftCoins, [](int v) { return v >= 0 ? "" : "must be 0 or more"; });
        t.Rule([](const DailyList& cell) {
            if (!cell._dayImage) return engine::RuleBroken{"_dayImage", "a day cell needs its day picture"};
            if (!cell._frameImage) return engine::RuleBroken{"_frameImage", "a day cell needs its frame"};
            if (!cell._stampImage) return engine::RuleBroken{"_stampImage", "a day cell needs its stamp"};
            return engine::RuleBroken{};
        });
    }

private:
    std::string _giftSprite;
};

}  // namespace Halvane::Scripts::Managers
