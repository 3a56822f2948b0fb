#include "game/meta/daily_list.hpp"

#include "engine/core/scene_object.hpp"
#include "game/meta/daily_manager.hpp"

namespace Halvane::Scripts::Managers {

namespace {
void SetActive(engine::Component* component, bool active) {
    if (component) component->Object()->SetActive(active);
}
}  // namespace

void DailyList::SetCurrentFrame() {
    const DailyManager& daily = *DailyManager::Instance();
    if (_dayImage) _dayImage->SetSprite(_giftSprite.empty() ? daily.CurrentDaySprite : _giftSprite);
    if (_frameImage) _frameImage->SetSprite(daily.CurrentFrameSprite);
    SetActive(_stampImage.Get(), false);
    SetActive(_effect.Get(), true);
}

void DailyList::SetDefaultFrame(bool clear) {
    const DailyManager& daily = *DailyManager::Instance();
    if (_dayImage) {
        _dayImage->SetSprite(_giftSprite.empty() ? daily.DaySprite : _giftSprite);
        _dayImage->Object()->SetActive(!clear);
    }
    if (_frameImage) _frameImage->SetSprite(daily.FrameSprite);
    SetActive(_stampImage.Get(), clear);
    SetActive(_effect.Get(), false);
}

void DailyList::SetGift(const std::string& sprite, const std::string& name) {
    _giftSprite = sprite;
    if (_nameText) _nameText->SetText(name);
}

}  // namespace Halvane::Scripts::Managers
