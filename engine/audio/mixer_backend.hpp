// MixerBackend: voices heard through SDL2_mixer. The device runs at 44100 Hz,
// stereo, signed 16-bit; each clip becomes a Mix_Chunk once, the first time it
// plays, and every voice takes a free mixer channel. A clip whose samples are
// not made yet (the music, which can be timed before it is synthesised) is made
// on a worker thread, and its voice is heard from the first Tick after that:
// the frame that starts it never waits for the synthesis. Without a sound device
// (a build machine, a server) Open falls back to the silent backend.
#pragma once

#include <cstddef>
#include <cstdint>
#include <future>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/audio/audio_backend.hpp"

struct Mix_Chunk;

namespace engine {

class MixerBackend : public AudioBackend {
public:
    static constexpr int kFrequency = 44100;   // samples per second
    static constexpr int kChannels = 32;       // mixer channels allocated at the start
    static constexpr int kMaxChannels = 128;   // the most it grows to when every channel is busy

    // Opens the default sound device; when it cannot, logs one line and returns a silent backend.
    static std::unique_ptr<AudioBackend> Open();
    // Opens the default sound device; null with the reason in error when it cannot
    // (also while another MixerBackend holds the device).
    static std::unique_ptr<MixerBackend> TryOpen(std::string& error);
    ~MixerBackend() override;

    std::string_view Name() const override { return "mixer"; }
    void Start(VoiceId id, const AudioClipPtr& clip, float volume, bool loop) override;
    void SetVolume(VoiceId id, float volume) override;
    void Pause(VoiceId id) override;
    void Resume(VoiceId id) override;
    void Stop(VoiceId id) override;
    bool IsPlaying(VoiceId id) const override;
    // Starts the voices whose clips the worker has finished making.
    void Tick(double clockSeconds) override;

    // The mixer channel a voice plays on; -1 when it has none (ended, or no channel was free).
    int ChannelOf(VoiceId id) const;
    // Mixer channels allocated now.
    int ChannelCount() const { return _channelCount; }
    // Clips turned into chunks and kept (those still being made count too).
    std::size_t ChunkCount() const { return _chunks.size(); }
    // Voices started whose clips are still being made; they are heard once made.
    std::size_t WaitingVoiceCount() const { return _waiting.size(); }

private:
    struct Chunk {
        std::weak_ptr<const AudioClip> clip;  // to notice the clip is gone (its address may be reused)
        std::vector<std::int16_t> samples;    // the chunk plays straight from these
        Mix_Chunk* chunk = nullptr;           // null while the samples are being made
        std::future<std::vector<std::int16_t>> making;  // valid while the worker makes the samples
    };
    // A voice started before its clip was made, as it should sound when it starts.
    struct WaitingVoice {
        VoiceId id = 0;
        AudioClipPtr clip;
        float volume = 0.0f;
        bool loop = false;
        bool paused = false;
    };

    MixerBackend() = default;
    Mix_Chunk* ChunkFor(const AudioClipPtr& clip);
    Mix_Chunk* LoadChunk(Chunk& entry, const AudioClip& clip);
    void Play(VoiceId id, Mix_Chunk* chunk, float volume, bool loop, bool paused);
    WaitingVoice* FindWaiting(VoiceId id);
    void FreeExpiredChunks();
    int FreeChannel();
    void ReleaseChannel(int channel);

    std::unordered_map<const AudioClip*, Chunk> _chunks;
    std::unordered_map<VoiceId, int> _channelOfVoice;
    std::vector<WaitingVoice> _waiting;
    std::vector<VoiceId> _voiceOnChannel;  // by channel; 0 when the channel is ours to reuse
    int _channelCount = 0;
    bool _warnedFull = false;
};

}  // namespace engine
