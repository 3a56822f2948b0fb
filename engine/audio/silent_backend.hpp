// SilentBackend: plays nothing and writes down what would have been heard:
// every voice started, with its clip, volume, looping and start time, and when
// it stopped. Headless runs and tests listen through it.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "engine/audio/audio_backend.hpp"

namespace engine {

// One voice as the silent backend heard it.
struct HeardVoice {
    VoiceId id = 0;
    std::string clip;          // the clip's name
    float startVolume = 0.0f;  // volume when it started, 0..1, after mutes and scales
    float volume = 0.0f;       // volume now (0 while muted)
    bool loop = false;
    bool paused = false;
    double startTime = 0.0;    // audio clock at the start, seconds
    double stopTime = -1.0;    // audio clock when it stopped or ended, seconds; -1 while it goes on

    bool Stopped() const { return stopTime >= 0.0; }
    // Started, not stopped, not paused and louder than nothing.
    bool Audible() const { return !Stopped() && !paused && volume > 0.0f; }
};

class SilentBackend : public AudioBackend {
public:
    // Records kept before the stopped ones are dropped, so a long headless run stays small
    // and its memory flat from the first levels on (a test looks at the last few voices).
    static constexpr std::size_t kMaxRecords = 256;

    std::string_view Name() const override { return "silent"; }
    void Start(VoiceId id, const AudioClipPtr& clip, float volume, bool loop) override;
    void SetVolume(VoiceId id, float volume) override;
    void Pause(VoiceId id) override;
    void Resume(VoiceId id) override;
    void Stop(VoiceId id) override;
    bool IsPlaying(VoiceId id) const override;
    void Tick(double clockSeconds) override { _clock = clockSeconds; }

    // Every voice started, oldest first (past kMaxRecords the stopped ones are forgotten).
    const std::vector<HeardVoice>& Voices() const { return _voices; }
    // The voices that can be heard right now, oldest first.
    std::vector<HeardVoice> Audible() const;
    // The record of one voice; null when it was never started here.
    const HeardVoice* Find(VoiceId id) const;
    // The audio clock as last told, seconds.
    double Clock() const { return _clock; }
    // Forgets the records of voices that have stopped.
    void ForgetStopped();

private:
    HeardVoice* FindMutable(VoiceId id);

    std::vector<HeardVoice> _voices;
    double _clock = 0.0;
};

}  // namespace engine
