/*
 * Ties the three scissor signals to sound, vibration and, for a scissor turned back, a colour
 * flash on that scissor's own object.
 */
#include "game/puzzle/scissor_feedback.hpp"

#include "engine/core/log.hpp"
#include "engine/core/scene_object.hpp"
#include "engine/platform/haptics.hpp"
#include "engine/render/color_flash.hpp"
#include "game/audio/sound_manager.hpp"
#include "game/puzzle/scissor.hpp"

void ScissorFeedback::Awake() {
    // The signals are static members of Scissor, so listening needs no reference to a particular
    // one; the argument tells which raised it.
    Scissor::Tapped.Listen(*this, [this](Scissor&) { OnTapped(); });
    Scissor::Snipped.Listen(*this, [this](Scissor&) { OnSnipped(); });
    Scissor::TurnedBack.Listen(*this, [this](Scissor& scissor) { OnTurnedBack(scissor); });
}

void ScissorFeedback::OnTapped() {
    SoundManager* sound = SoundManager::Instance();
    sound->PlayTapSound();
    sound->Vibrate(engine::HapticType::Light);
}

void ScissorFeedback::OnSnipped() {
    SoundManager* sound = SoundManager::Instance();
    sound->PlayCutSound();
    sound->Vibrate(engine::HapticType::Medium);
}

void ScissorFeedback::OnTurnedBack(Scissor& scissor) {
    SoundManager* sound = SoundManager::Instance();
    sound->PlayWrongHitSound();
    sound->Vibrate(engine::HapticType::Heavy);

    engine::SceneObject* object = scissor.Object();
    auto* flash = object->GetComponent<engine::ColorFlash>();
    // Added on the first turn back and found again on later ones, so repeated flashes reuse one
    // component.
    if (!flash) flash = object->AddComponent<engine::ColorFlash>();
    flash->color = FlashColor;
    flash->seconds = FlashSeconds;
    flash->Flash();
    // The check spares building the string when tracing is off.
    if (engine::Log::Tracing()) engine::Log::Trace("flash " + object->Name());
}
