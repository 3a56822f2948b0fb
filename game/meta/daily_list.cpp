/*
 * Paints one day cell from the pictures it is handed; a gift picture, once set, replaces both the
 * plain and the highlighted day picture, and SetGift stores it without painting, so it must run
 * before the frame call that is to show it.
 */
#include "game/meta/daily_list.hpp"

#include "engine/core/scene_object.hpp"

namespace Halvane::Scripts::Managers {

namespace {
void SetActive(engine::Component* component, bool active) {
    if (component) component->Object()->SetActive(active);
}
}  // namespace

void DailyList::SetCurrentFrame(const Sprites& sprites) {
    if (_dayImage) _dayImage->SetSprite(_giftSprite.empty() ? sprites.today : _giftSprite);
    if (_frameImage) _frameImage->SetSprite(sprites.todayFrame);
    SetActive(_stampImage.Get(), false);
    SetActive(_effect.Get(), true);
}

void DailyList::SetDefaultFrame(bool clear, const Sprites& sprites) {
    if (_dayImage) {
        _dayImage->SetSprite(_giftSprite.empty() ? sprites.day : _giftSprite);
        // Set both ways, so a cell that is no longer a past day gets its picture back.
        _dayImage->Object()->SetActive(!clear);
    }
    if (_frameImage) _frameImage->SetSprite(sprites.frame);
    SetActive(_stampImage.Get(), clear);
    SetActive(_effect.Get(), false);
}

void DailyList::SetGift(const std::string& sprite, const std::string& name) {
    _giftSprite = sprite;
    if (_nameText) _nameText->SetText(name);
}

}  // namespace Halvane::Scripts::Managers
