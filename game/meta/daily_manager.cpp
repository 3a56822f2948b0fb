/*
 * Counts the days on which the game is opened and shows each day's gift in the calendar.
 * CheckReward does the work: it loads the save, compares the last login's UTC date with today's,
 * on a new day raises the count and banks the coins, then saves, repaints the cells and raises
 * Checked. Start runs it directly; a resume or LoadoutState::Shown only sets _checkPending, which
 * the next Update acts on. One instance is kept across scene reloads, and a reload's copy hands it
 * the new scene's references.
 */
#include "game/meta/daily_manager.hpp"

#include <climits>
#include <cstdio>

#include "engine/core/log.hpp"
#include "engine/core/transform.hpp"
#include "engine/platform/clock.hpp"
#include "engine/ui/image.hpp"
#include "game/data/data_manager.hpp"
#include "game/data/save_load_manager.hpp"
#include "game/flow/game_manager.hpp"
#include "game/flow/loadout_state.hpp"
#include "game/meta/shop_manager.hpp"

namespace Halvane::Scripts::Managers {

// The hand-over comes first, while _instance still names the manager that was there before. Only
// the kept one listens, so one Shown asks for one check.
void DailyManager::Awake() {
    if (_instance && _instance.Get() != this) HandSceneTo(*_instance);
    PersistentSingleton<DailyManager>::Awake();
    if (_instance.Get() == this) LoadoutState::Shown.Listen(*this, [this] { _checkPending = true; });
}

void DailyManager::HandSceneTo(DailyManager& kept) const {
    kept._dailyPopup = _dailyPopup;
    kept._dailyFrames = _dailyFrames;
    kept._particle = _particle;
    kept._todayText = _todayText;
    kept._wardrobeButton = _wardrobeButton;
    kept.DaySprite = DaySprite;
    kept.FrameSprite = FrameSprite;
    kept.CurrentDaySprite = CurrentDaySprite;
    kept.CurrentFrameSprite = CurrentFrameSprite;
}

void DailyManager::Start() {
    if (_instance.Get() != this) return;  // a reload's copy, on its way out
    CheckReward(true);
}

// Several requests before the same frame end in one check, since CheckReward clears the flag.
void DailyManager::Update() {
    if (!_checkPending || _instance.Get() != this) return;
    // Over the start screen only: a day counted in the middle of a level pops nothing up.
    const GameManager* game = GameManager::Instance.Get();
    // Away from the start screen the day is still counted and its coins banked; only the popup is
    // withheld.
    const bool startScreen = game && game->CurrentState && game->CurrentState->GetName() == GameStateName::Loadout;
    CheckReward(startScreen);
}

void DailyManager::OnApplicationPause(bool paused) {
    if (!paused) _checkPending = true;
}

void DailyManager::CheckReward(bool showPopup) {
    _checkPending = false;
    DataManager& data = *DataManager::Instance();
    data.LoadData();
    const std::chrono::system_clock::time_point now = engine::Clock::Now();

    // A missing, empty or unreadable login counts as a new day. Dates are compared, not hours
    // passed: 23:59 and 00:01 two minutes later are two days, while 00:01 and 23:59 of one date
    // are the same day.
    bool newDay = true;
    if (data.LastLogin && !data.LastLogin->empty()) {
        bool outsideRange = false;
        if (const std::optional<std::chrono::system_clock::time_point> last =
                ParseLogin(*data.LastLogin, &outsideRange))
            newDay = std::chrono::floor<std::chrono::days>(*last) != std::chrono::floor<std::chrono::days>(now);
        else
            engine::Log::Warning(SaveLoadManager::DetermineSavePath(DataManager::SaveFolder) + data.FileName() +
                                     ": LastLogin \"" + *data.LastLogin + "\" is " +
                                     (outsideRange ? std::string("outside the times the game reads, ") +
                                                         engine::Clock::kRangeText
                                                   : std::string("not a time written ") + kLoginForm) +
                                     "; counted as no login",
                                 Object());
    }

    bool shown = false;
    if (newDay) {
        if (data.DayCount < INT_MAX) ++data.DayCount;  // the count only grows, and never wraps round
        if (data.DayCount <= kRewardDays) {
            if (const int coins = GiftOf(data.DayCount).coins; coins > 0) {
                data.AddCoins(coins, false);  // saved with the check below
                engine::Log::Trace("daily gift +" + std::to_string(coins) + " coins");
            }
            // The text and the wardrobe button are set before the popup opens, so it comes up with
            // today's gift.
            ShowToday(data.DayCount);
            StartRoutine(ParticleDelay());
            GameManager* game = GameManager::Instance.Get();
            if (showPopup && game && _dailyPopup) {
                game->ShowPopup(_dailyPopup.Get());
                shown = true;
            }
        }
    }
    // Written on a same-day check too, which also replaces a text that could not be read. The
    // count, the coins and the login go into one save.
    data.LastLogin = FormatLogin(now);
    data.SaveData();
    SetFrames();
    engine::Log::Trace("daily day " + std::to_string(data.DayCount) + (newDay ? " new" : " same") +
                       (shown ? ", calendar shown" : ""));
    // Raised last, so a listener finds the count saved and the cells painted.
    Checked.Raise(GetWorld());
}

// The first broken rule is the one reported. An empty list of cells passes, but an empty entry
// does not, as a cell's place in the list is its day number.
engine::RuleBroken DailyManager::CheckLayout() const {
    const engine::SceneObject* popup = _dailyPopup.Get();
    if (!popup) return {"_dailyPopup", "the calendar needs its popup"};
    const engine::Transform* backdrop = popup->GetTransform().GetChild(0);
    if (!backdrop || !backdrop->Object()->GetComponent<engine::Image>() || !popup->GetTransform().GetChild(1))
        return {"_dailyPopup", "a popup holds its backdrop image as child 0 and its panel as child 1"};
    for (const engine::Ref<DailyList>& cell : _dailyFrames)
        if (!cell) return {"_dailyFrames", "every entry must name a day cell"};
    return {};
}

// Days count from 1, so day 1 reads _dailyFrames[0]. An item and coins can share a day: the item
// then gives the name and picture, and the coins are still banked. A day past the last cell can
// have an item but no coins, and a day with neither has an empty name.
DailyManager::Gift DailyManager::GiftOf(int day) const {
    Gift gift;
    // A scene without a shop gives no worn gifts (a shop is not made for the question).
    if (ShopManager* shop = ShopManager::Existing())
        for (const ShopItem* item : shop->ItemsOfDay(day)) {
            gift.sprite = item->Icon;
            gift.name = item->DisplayName();
            gift.worn = true;
            // Only the day's first item is shown.
            break;
        }
    const bool inCalendar = day >= 1 && day <= static_cast<int>(_dailyFrames.size());
    const DailyList* cell = inCalendar ? _dailyFrames[day - 1].Get() : nullptr;
    if (cell && cell->GiftCoins > 0) {
        gift.coins = cell->GiftCoins;
        if (!gift.worn) gift.name = std::to_string(cell->GiftCoins) + kCoinsText;
        if (!gift.worn) gift.sprite = kCoinsSprite;
    }
    return gift;
}

void DailyManager::ShowToday(int day) {
    const Gift gift = GiftOf(day);
    if (_todayText) _todayText->SetText(gift.name.empty() ? std::string(kComeBackText) : kTodayText + gift.name);
    if (_wardrobeButton) _wardrobeButton->SetActive(gift.worn);
    if (!gift.name.empty()) engine::Log::Trace("daily gift of day " + std::to_string(day) + ": " + gift.name);
}

// With a count of 3, cells 1 and 2 are stamped, cell 3 is highlighted and the rest are plain; once
// the count passes the last cell, all are stamped. SetGift goes first because the frame calls read
// the picture it stores.
void DailyManager::SetFrames() {
    const int d = DataManager::Instance()->DayCount;
    const DailyList::Sprites sprites{DaySprite, FrameSprite, CurrentDaySprite, CurrentFrameSprite};
    int i = 1;
    for (const engine::Ref<DailyList>& cell : _dailyFrames) {
        if (DailyList* list = cell.Get()) {
            const Gift gift = GiftOf(i);
            list->SetGift(gift.sprite, gift.name);
            if (i == d) list->SetCurrentFrame(sprites);
            else list->SetDefaultFrame(i < d, sprites);
        }
        ++i;
    }
}

// Off, then on after 0.75 seconds for 2 seconds. _particle is read again after each wait, so a
// hand-over in between makes the later steps act on the new scene's object.
engine::Routine DailyManager::ParticleDelay() {
    SetParticle(_particle.Get(), false);
    co_await engine::Wait{0.75f};
    SetParticle(_particle.Get(), true);
    co_await engine::Wait{2.0f};
    SetParticle(_particle.Get(), false);
}

void DailyManager::SetParticle(engine::SceneObject* particle, bool active) {
    if (particle) particle->SetActive(active);
}

// Fixed width, day first: 5 January 2027 at 07:08:09 UTC gives "05.01.2027 07:08:09", the 19
// characters ParseLogin asks for.
std::string DailyManager::FormatLogin(std::chrono::system_clock::time_point moment) {
    const engine::Clock::UtcFields f = engine::Clock::SplitUtc(moment);
    char text[40];
    std::snprintf(text, sizeof text, "%02d.%02d.%04d %02d:%02d:%02d", f.day, f.month, f.year, f.hour, f.minute,
                  f.second);
    return text;
}

std::optional<std::chrono::system_clock::time_point> DailyManager::ParseLogin(std::string_view text,
                                                                              bool* outsideRange) {
    using engine::Clock::ReadDigits;
    // Cleared first, so a text of the wrong form leaves it false and the caller's warning can tell
    // a bad form from a time out of range.
    if (outsideRange) *outsideRange = false;
    // dd.MM.yyyy HH:mm:ss
    if (text.size() != 19 || text[2] != '.' || text[5] != '.' || text[10] != ' ' || text[13] != ':' || text[16] != ':')
        return std::nullopt;
    // The text runs day, month, year but JoinUtc takes the year first, hence the offsets 6, 3, 0.
    return engine::Clock::JoinUtc({ReadDigits(text, 6, 4), ReadDigits(text, 3, 2), ReadDigits(text, 0, 2),
                                   ReadDigits(text, 11, 2), ReadDigits(text, 14, 2), ReadDigits(text, 17, 2)},
                                  outsideRange);
}

}  // namespace Halvane::Scripts::Managers
