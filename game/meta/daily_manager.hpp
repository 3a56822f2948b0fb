// DailyManager: the daily calendar. It counts the distinct UTC dates on which the
// player has started the game (DataManager::DayCount) and keeps the time of the
// last check (DataManager::LastLogin, "dd.MM.yyyy HH:mm:ss" in UTC). Before its
// first frame it checks: on a new date the count grows, and during the first seven
// counted days the celebration flashes and the calendar pops up (through the game
// manager's ShowPopup). Every check stores the time, saves, paints the day cells
// (past days stamped, today highlighted, later days plain) and raises Checked, on
// which the shop looks again at what the count has earned. One instance per run.
//
// Each day cell shows its day's gift: the wardrobe item the shop gives on that day
// (its icon and name), else the day's coins (GiftCoins of the cell, banked as the
// day is counted). The popup names today's gift (_todayText, "Today's gift: Top
// Hat") and shows the way to the wardrobe (_wardrobeButton) when it is an item.
// A day that passes while the game runs is counted when the start screen next shows
// (LoadoutState::Shown) or the app comes back from the background, with the popup
// only over the start screen. A reload's copy hands its scene's calendar to the kept
// manager, so the new scene's cells are the ones painted.
//
// A stored last login that does not read as that form, or names a time outside the
// times the game reads (engine/platform/clock.hpp), counts as no login (one warning
// line): the check counts a new day and writes a sound time over it.
// A scene whose popup is missing or not laid out as a popup, or whose cell list
// names nothing, is refused with the field.
//
// Scene data:
//   {"type": "DailyManager", "_dailyPopup": "Canvas/Daily", "_dailyFrames": ["Canvas/Daily/Panel/Day1", ...],
//    "_particle": "Canvas/Daily/Panel/Sparkle", "DaySprite": "Daily/Day", "FrameSprite": "Daily/Frame",
//    "CurrentDaySprite": "Daily/DayToday", "CurrentFrameSprite": "Daily/FrameToday"}
#pragma once

#include <chrono>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/ref.hpp"
#include "engine/core/routine.hpp"
#include "engine/core/scene_object.hpp"
#include "engine/core/type_table.hpp"
#include "engine/core/world_signal.hpp"
#include "game/framework/persistent_singleton.hpp"
#include "engine/ui/text_label.hpp"
#include "game/meta/daily_list.hpp"

namespace Halvane::Scripts::Managers {

class DailyManager : public PersistentSingleton<DailyManager> {
public:
    // The counted days that show the calendar and the celebration; later days are only counted.
    static constexpr int kRewardDays = 7;
    // The text form of the last login, in UTC.
    static constexpr const char* kLoginForm = "dd.MM.yyyy HH:mm:ss";

    // Raised at the end of every check, in the manager's world.
    static inline engine::WorldSignal<> Checked;

    engine::Ref<engine::SceneObject> _dailyPopup;    // the calendar's popup container
    std::vector<engine::Ref<DailyList>> _dailyFrames;  // day cells, day 1 first
    engine::Ref<engine::SceneObject> _particle;      // flashes when a reward day is counted
    std::string DaySprite;           // day picture of a cell that is not today
    std::string FrameSprite;         // frame of a cell that is not today
    std::string CurrentDaySprite;    // today's day picture
    std::string CurrentFrameSprite;  // today's frame
    engine::Ref<engine::TextLabel> _todayText;        // names today's gift in the popup; may be absent
    engine::Ref<engine::SceneObject> _wardrobeButton;  // shown when today's gift is worn; may be absent

    static constexpr const char* kTodayText = "Today's gift: ";
    static constexpr const char* kCoinsText = " coins";
    static constexpr const char* kCoinsSprite = "Daily/Coins";  // the picture of a day of coins
    static constexpr const char* kComeBackText = "Come back tomorrow for the next gift";

    void Awake() override;
    // The first check of the run, with the popup.
    void Start() override;
    // A check asked for since (the start screen shown, the app back) runs here.
    void Update() override;
    void OnApplicationPause(bool paused) override;

    // Counts a new day when the UTC date differs from the last check's (either way), pops the
    // calendar up when asked and the count is still within the reward days, stores the time,
    // saves, paints the cells and raises Checked.
    void CheckReward(bool showPopup);

    // The last-login form of a moment: "24.12.2026 10:00:00".
    static std::string FormatLogin(std::chrono::system_clock::time_point moment);
    // A last-login text read back; nothing unless it is exactly that form with a real date and
    // time of the range (*outsideRange, when given, says whether it was nothing for the range).
    static std::optional<std::chrono::system_clock::time_point> ParseLogin(std::string_view text,
                                                                           bool* outsideRange = nullptr);

    template <class B> static void Reflect(B& t) {
        t.Field("_dailyPopup", &DailyManager::_dailyPopup);
        t.Field("_dailyFrames", &DailyManager::_dailyFrames);
        t.Field("_particle", &DailyManager::_particle);
        t.Field("DaySprite", &DailyManager::DaySprite);
        t.Field("FrameSprite", &DailyManager::FrameSprite);
        t.Field("CurrentDaySprite", &DailyManager::CurrentDaySprite);
        t.Field("CurrentFrameSprite", &DailyManager::CurrentFrameSprite);
        t.Field("_todayText", &DailyManager::_todayText);
        t.Field("_wardrobeButton", &DailyManager::_wardrobeButton);
        t.Operation("CheckReward", &DailyManager::CheckReward);
        t.Rule([](const DailyManager& m) { return m.CheckLayout(); });
    }

    // What is wrong with the authored calendar: a popup that is missing or not laid out as the
    // game manager's popups are (child 0 with the backdrop image, child 1 the panel), or a
    // cell entry naming nothing.
    engine::RuleBroken CheckLayout() const;

    // A day's gift as the calendar shows it.
    struct Gift {
        std::string sprite;   // its picture; empty: the calendar's box
        std::string name;     // "Top Hat", "100 coins"; empty: no gift
        bool worn = false;    // a wardrobe item
        int coins = 0;        // banked when the day is counted
    };
    // The gift of day `day` (1 is the first counted day).
    Gift GiftOf(int day) const;

private:
    // Paints every cell from the day count.
    void SetFrames();
    // Names today's gift in the popup.
    void ShowToday(int day);
    // A reload's copy hands its scene's calendar over.
    void HandSceneTo(DailyManager& kept) const;
    // Hides the celebration, shows it 0.75 s later for 2 s.
    engine::Routine ParticleDelay();
    static void SetParticle(engine::SceneObject* particle, bool active);

    bool _checkPending = false;
};

}  // namespace Halvane::Scripts::Managers
