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

namespace Halvane::Scripts::Managers {

void DailyManager::Awake() { PersistentSingleton<DailyManager>::Awake(); }

void DailyManager::Start() {
    if (_instance.Get() != this) return;  // a reload's copy, on its way out
    CheckReward(true);
}

void DailyManager::CheckReward(bool showPopup) {
    DataManager& data = *DataManager::Instance();
    data.LoadData();
    const std::chrono::system_clock::time_point now = engine::Clock::Now();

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
            StartRoutine(ParticleDelay());
            GameManager* game = GameManager::Instance.Get();
            if (showPopup && game && _dailyPopup) {
                game->ShowPopup(_dailyPopup.Get());
                shown = true;
            }
        }
    }
    data.LastLogin = FormatLogin(now);
    data.SaveData();
    SetFrames();
    engine::Log::Trace("daily day " + std::to_string(data.DayCount) + (newDay ? " new" : " same") +
                       (shown ? ", calendar shown" : ""));
    Checked.Raise(GetWorld());
}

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

void DailyManager::SetFrames() {
    const int d = DataManager::Instance()->DayCount;
    int i = 1;
    for (const engine::Ref<DailyList>& cell : _dailyFrames) {
        // (A cell of a main scene that a reload replaced is gone; the calendar of the new one
        // is painted by nobody until the next check.)
        if (DailyList* list = cell.Get()) {
            if (i == d) list->SetCurrentFrame();
            else list->SetDefaultFrame(i < d);
        }
        ++i;
    }
}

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
    if (outsideRange) *outsideRange = false;
    // dd.MM.yyyy HH:mm:ss
    if (text.size() != 19 || text[2] != '.' || text[5] != '.' || text[10] != ' ' || text[13] != ':' || text[16] != ':')
        return std::nullopt;
    return engine::Clock::JoinUtc({ReadDigits(text, 6, 4), ReadDigits(text, 3, 2), ReadDigits(text, 0, 2),
                                   ReadDigits(text, 11, 2), ReadDigits(text, 14, 2), ReadDigits(text, 17, 2)},
                                  outsideRange);
}

}  // namespace Halvane::Scripts::Managers
