// DeviceBackend: voices heard through SDL's own audio device, mixed by our callback.
// Every sound of the game is synthesised by us, so no decoder is needed: the device
// runs at 44100 Hz, stereo, signed 16-bit, and each clip's samples are made in that
// form once, the first time it plays. A clip whose samples are not made yet (the
// music, which can be timed before it is synthesised) is made on a worker thread, and
// its voice is heard from the first Tick after that: the frame that starts it never
// waits for the synthesis. Without a sound device (a build machine, a server) Open
// says so in one line and falls back to the silent backend.
#pragma once

#include <cstddef>
#include <cstdint>
#include <future>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/audio/audio_backend.hpp"

namespace engine {

class DeviceBackend : public AudioBackend {
public:
    static constexpr int kFrequency = 44100;  // samples per second
    static constexpr int kMaxVoices = 128;    // heard at once; more are timed but not heard

    // Opens the default sound device; when it cannot, logs one line and returns a silent backend.
    static std::unique_ptr<AudioBackend> Open();
    // Opens the default sound device; null with the reason in error when it cannot
    // (also while another DeviceBackend holds the device).
    static std::unique_ptr<DeviceBackend> TryOpen(std::string& error);
    ~DeviceBackend() override;
    DeviceBackend(const DeviceBackend&) = delete;
    DeviceBackend& operator=(const DeviceBackend&) = delete;

    std::string_view Name() const override { return "device"; }
    void Start(VoiceId id, const AudioClipPtr& clip, float volume, bool loop) override;
    void SetVolume(VoiceId id, float volume) override;
    void Pause(VoiceId id) override;
    void Resume(VoiceId id) override;
    void Stop(VoiceId id) override;
    bool IsPlaying(VoiceId id) const override;
    // Starts the voices whose clips the worker has finished making.
    void Tick(double clockSeconds) override;

    // What the device plays now, as the mixing callback sees it.
    struct VoiceState {
        bool mixing = false;  // false: ended, not started, or waiting for its clip
        float volume = 0.0f;
        bool paused = false;
        bool loop = false;
    };
    VoiceState StateOf(VoiceId id) const;
    // Clips whose samples are made and kept (those still being made count too).
    std::size_t ClipCount() const { return _clips.size(); }
    // Voices started whose clips are still being made; they are heard once made.
    std::size_t WaitingVoiceCount() const { return _waiting.size(); }
    // Mixes frames (stereo pairs) of every voice into out, as the device's callback does;
    // tests call it on a backend whose device is paused.
    void MixInto(std::int16_t* out, std::size_t frames);

private:
    using Samples = std::shared_ptr<const std::vector<std::int16_t>>;  // interleaved stereo
    struct Clip {
        std::weak_ptr<const AudioClip> clip;  // to notice the clip is gone (its address may be reused)
        Samples samples;                      // null while the worker makes them
        std::future<std::vector<std::int16_t>> making;
    };
    // A voice the callback mixes; only touched with the device locked.
    struct Voice {
        VoiceId id = 0;
        Samples samples;
        std::size_t frame = 0;  // the next stereo frame to play
        float volume = 0.0f;
        bool loop = false;
        bool paused = false;
    };
    // A voice started before its clip was made, as it should sound when it starts.
    struct WaitingVoice {
        VoiceId id = 0;
        AudioClipPtr clip;
        float volume = 0.0f;
        bool loop = false;
        bool paused = false;
    };

    DeviceBackend() = default;
    static void Callback(void* self, std::uint8_t* stream, int bytes);
    void Mix(std::int16_t* out, std::size_t frames);
    Samples SamplesFor(const AudioClipPtr& clip);
    void Play(VoiceId id, Samples samples, float volume, bool loop, bool paused);
    WaitingVoice* FindWaiting(VoiceId id);
    Voice* FindVoice(VoiceId id);
    const Voice* FindVoice(VoiceId id) const;
    void ForgetExpiredClips();

    std::uint32_t _device = 0;
    std::unordered_map<const AudioClip*, Clip> _clips;
    std::vector<Voice> _voices;  // reserved once, so the callback never allocates
    std::vector<WaitingVoice> _waiting;
    std::vector<std::int32_t> _sum;  // the callback's mixing buffer
    bool _warnedFull = false;
};

}  // namespace engine
