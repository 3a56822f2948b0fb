/*
 * Turns the component's calls into voices of its world's AudioSystem. Only starting a sound goes
 * through AudioSystem::Of; the rest use System() and do nothing, or report nothing playing, when
 * it returns null. _voice holds just the voice Play started, while pausing, stopping and counting
 * go by the source itself and so include one-shots.
 */
#include "engine/audio/audio_source.hpp"

#include <string>
#include <utility>

#include "engine/core/log.hpp"
#include "engine/core/scene_object.hpp"
#include "engine/core/world.hpp"

namespace engine {

void AudioSource::Play() {
    if (!clip || !CanPlay("Play")) return;
    AudioSystem& system = AudioSystem::Of(GetWorld());
    // Only the voice of the previous Play ends here, so a second Play restarts the clip instead of
    // layering it. On the first call _voice is still 0.
    system.StopVoice(_voice);
    _voice = system.StartVoice(this, clip, 1.0f, loop);
}

void AudioSource::Pause() {
    if (AudioSystem* system = System()) system->PauseVoicesOf(this, true);
}

void AudioSource::UnPause() {
    if (AudioSystem* system = System()) system->PauseVoicesOf(this, false);
}

void AudioSource::Stop() {
    if (AudioSystem* system = System()) system->StopVoicesOf(this);
    _voice = 0;
}

bool AudioSource::IsPlaying() const {
    const AudioSystem* system = System();
    // A paused voice still exists, so HasVoice alone would count it as playing.
    return system && system->HasVoice(_voice) && !system->IsPaused(_voice);
}

bool AudioSource::IsPaused() const {
    const AudioSystem* system = System();
    return system && system->IsPaused(_voice);
}

float AudioSource::Time() const {
    const AudioSystem* system = System();
    return system ? system->VoiceTime(_voice) : 0.0f;
}

void AudioSource::PlayOneShot(AudioClipPtr oneShot, float volumeScale) {
    if (!oneShot || !CanPlay("PlayOneShot")) return;
    // The voice id is dropped: IsPlaying and Time never see a one-shot, and a later Play does not
    // cut it off.
    AudioSystem::Of(GetWorld()).StartVoice(this, std::move(oneShot), volumeScale, false);
}

void AudioSource::SetVolume(float value) {
    // The field is written before the refresh, which is passed no volume.
    volume = value;
    if (AudioSystem* system = System()) system->RefreshVolumes();
}

void AudioSource::SetMute(bool value) {
    mute = value;
    if (AudioSystem* system = System()) system->RefreshVolumes();
}

int AudioSource::VoiceCount() const {
    const AudioSystem* system = System();
    return system ? system->VoiceCountOf(this) : 0;
}

void AudioSource::OnEnable() {
    if (playOnAwake) Play();
}

void AudioSource::OnDisable() { Stop(); }

// OnDisable has normally stopped everything already; this covers a source
// destroyed from inside its own OnDisable.
void AudioSource::OnDestroy() { Stop(); }

AudioSystem* AudioSource::System() const {
    SceneObject* object = Object();
    return object ? object->GetWorld().GetSystem<AudioSystem>() : nullptr;
}

// Play and PlayOneShot test for a null clip first, so a source without one stays quiet instead of
// warning.
bool AudioSource::CanPlay(const char* what) const {
    if (IsActiveAndEnabled()) return true;
    // A sound asked of a hidden source is a scene set-up mistake worth seeing, not a failure.
    const SceneObject* object = Object();
    Log::Warning(std::string("AudioSource.") + what + ": the source on \"" + (object ? object->Name() : std::string()) +
                     "\" is not active and enabled; nothing plays",
                 object);
    return false;
}

}  // namespace engine
