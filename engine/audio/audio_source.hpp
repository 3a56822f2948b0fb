// AudioSource: plays a clip on its object, for the music, the effects and the
// special sounds. The clip plays from its start with Play, holds its place
// with Pause, and may loop; PlayOneShot lays further copies of any clip over
// whatever the source plays, each once. Volume and mute apply to all of it and
// take effect by the end of the frame they are written in (at once through
// SetVolume/SetMute). A deactivated, disabled or destroyed source stops
// everything it plays.
#pragma once

#include "engine/audio/audio_backend.hpp"
#include "engine/audio/audio_clip.hpp"
#include "engine/audio/audio_clips.hpp"
#include "engine/core/component.hpp"

namespace engine {

class AudioSource : public Component {
public:
    // ---- Fields (scene files name the clip by its name in the clip library)
    AudioClipPtr clip;         // what Play plays; read when Play is called
    bool loop = false;         // Play's clip starts over at its end until stopped; read when Play is called
    bool mute = false;         // silences the source; its voices keep running
    float volume = 1.0f;       // 0..1 (clamped when heard)
    bool playOnAwake = true;   // Play each time the source becomes active and enabled

    // Plays clip from its start, ending what Play started before (one-shots go on).
    // Nothing happens without a clip; a source that is not active and enabled warns and plays nothing.
    void Play();
    // Holds everything the source plays where it is.
    void Pause();
    // Carries on from where Pause held it.
    void UnPause();
    // Ends everything the source plays, one-shots included.
    void Stop();
    // True while Play's clip plays: not after its end, not while paused (muted still counts).
    bool IsPlaying() const;
    // True while held by Pause.
    bool IsPaused() const;
    // Seconds into Play's clip (real time; held while paused, 0 when stopped).
    float Time() const;
    // Plays oneShot once from its start at volume x volumeScale, over whatever already plays.
    void PlayOneShot(AudioClipPtr oneShot, float volumeScale = 1.0f);
    // Sets volume (0..1) or mute and makes it heard at once.
    void SetVolume(float value);
    void SetMute(bool value);
    // Voices of this source not yet ended: Play's clip and the one-shots.
    int VoiceCount() const;

    // Plays when playOnAwake is set.
    void OnEnable() override;
    // Stops everything the source plays.
    void OnDisable() override;
    void OnDestroy() override;

    template <class B> static void Reflect(B& t) {
        t.Field("clip", &AudioSource::clip);
        t.Field("loop", &AudioSource::loop);
        t.Field("mute", &AudioSource::mute);
        t.Field("volume", &AudioSource::volume);
        t.Field("playOnAwake", &AudioSource::playOnAwake);
        t.Operation("Play", &AudioSource::Play);
        t.Operation("Pause", &AudioSource::Pause);
        t.Operation("UnPause", &AudioSource::UnPause);
        t.Operation("Stop", &AudioSource::Stop);
        t.Operation("SetVolume", &AudioSource::SetVolume);
        t.Operation("SetMute", &AudioSource::SetMute);
    }

private:
    // The audio system of this source's world, without creating one.
    AudioSystem* System() const;
    bool CanPlay(const char* what) const;

    VoiceId _voice = 0;  // Play's voice; 0 when none
};

}  // namespace engine
