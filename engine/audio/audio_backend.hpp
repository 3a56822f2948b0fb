// AudioBackend: where voices are heard (SDL's audio device) or only written down (the
// silent backend of headless runs and tests). AudioSystem: the world's audio,
// which owns the backend, keeps every playing voice with its position, and
// moves them on each frame by real time, as a sound card would.
//
// The engine keeps the clock itself rather than asking the device, so a voice
// ends, loops and reports its position the same way headless and windowed,
// and a headless run stays deterministic.
#pragma once

#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "engine/audio/audio_clip.hpp"
#include "engine/core/world.hpp"

namespace engine {

class AudioSource;
class SilentBackend;

// Names one started voice; 0 is no voice. Never reused within a run.
using VoiceId = std::uint32_t;

class AudioBackend {
public:
    virtual ~AudioBackend() = default;

    // "silent" or "device", for the logs.
    virtual std::string_view Name() const = 0;
    // Starts clip from its beginning as voice id, at volume (0..1, every mute and scale
    // already applied), once or looping until stopped.
    virtual void Start(VoiceId id, const AudioClipPtr& clip, float volume, bool loop) = 0;
    // Changes a voice's volume (0..1); a muted voice is set to 0 and keeps running.
    virtual void SetVolume(VoiceId id, float volume) = 0;
    // Holds a voice where it is; Resume carries on from there.
    virtual void Pause(VoiceId id) = 0;
    virtual void Resume(VoiceId id) = 0;
    // Ends a voice (one that has already finished or was never started is ignored).
    virtual void Stop(VoiceId id) = 0;
    // True from Start until Stop or the device running out of the clip; paused voices count.
    virtual bool IsPlaying(VoiceId id) const = 0;
    // The engine's audio clock has reached clockSeconds (once per frame).
    virtual void Tick(double /*clockSeconds*/) {}
};

class AudioSystem : public WorldSystem {
public:
    SystemPhase Phase() const override { return SystemPhase::Audio; }
    // Plays through backend; a null backend gives the silent one.
    explicit AudioSystem(std::unique_ptr<AudioBackend> backend = nullptr);
    ~AudioSystem() override;

    // The world's audio system; a world set up without one stops the process with one
    // error line (see World::RequireSystem).
    static AudioSystem& Of(World& world);

    // ---- Backend
    // Swaps the backend: every voice is stopped first (null gives the silent one).
    void SetBackend(std::unique_ptr<AudioBackend> backend);
    // Swaps the backend and goes on with every voice on the new one: each starts there
    // from its clip's start at the volume it has now, paused ones paused, while the engine
    // keeps timing it from where it was (null gives the silent one). The window opens the
    // sound device this way after its first frame, so the device never holds that frame up.
    void HandOverTo(std::unique_ptr<AudioBackend> backend);
    AudioBackend& Backend() { return *_backend; }
    // The backend when it is the silent one (headless runs, tests), else null.
    SilentBackend* Silent() const;

    // ---- Listener: applies on top of every source
    // Silences everything (true) or lets it be heard again; voices keep running.
    void SetMuted(bool muted);
    bool Muted() const { return _muted; }
    // Overall volume, 0..1 (clamped).
    void SetListenerVolume(float volume);
    float ListenerVolume() const { return _listenerVolume; }

    // ---- Voices (what AudioSource talks to)
    // Starts clip for owner (may be null) at owner's volume times scale; 0 when the clip is empty.
    VoiceId StartVoice(AudioSource* owner, AudioClipPtr clip, float scale, bool loop);
    // Ends one voice, or every voice of owner.
    void StopVoice(VoiceId id);
    void StopVoicesOf(const AudioSource* owner);
    // Pauses (true) or resumes (false) one voice, or every voice of owner.
    void PauseVoice(VoiceId id, bool paused);
    void PauseVoicesOf(const AudioSource* owner, bool paused);
    // True while the voice has not ended (paused voices count).
    bool HasVoice(VoiceId id) const;
    bool IsPaused(VoiceId id) const;
    // Seconds into the clip (wrapped round for loops); 0 for no voice.
    float VoiceTime(VoiceId id) const;
    // Number of voices not ended: all of them, or owner's.
    int VoiceCount() const { return static_cast<int>(_voices.size()); }
    int VoiceCountOf(const AudioSource* owner) const;
    // Sends the volume every voice should have now to the backend (sources call it when
    // their volume or mute changes; it also runs at the end of every frame).
    void RefreshVolumes();
    // Real seconds the audio clock has run.
    double Clock() const { return _clock; }
    // Moves every voice on by seconds of real time: ends finished one-shots, wraps loops.
    void Advance(float seconds);

    // ---- Frame
    // Advances the voices by the frame's unscaled seconds, before any component runs.
    void BeginFrame(World& world) override;
    // Makes volume and mute written directly to sources' fields heard.
    void EndFrame(World& world) override;

private:
    struct Voice {
        VoiceId id = 0;
        AudioSource* owner = nullptr;  // the source removes its voices before it stops running
        AudioClipPtr clip;
        float scale = 1.0f;
        bool loop = false;
        bool paused = false;
        double position = 0.0;  // seconds into the clip
        float heard = 0.0f;     // the volume last sent to the backend
    };

    float HeardVolume(const Voice& voice) const;
    Voice* FindVoice(VoiceId id);
    const Voice* FindVoice(VoiceId id) const;
    void EndVoiceAt(std::size_t index);

    std::unique_ptr<AudioBackend> _backend;
    std::vector<Voice> _voices;
    VoiceId _nextId = 1;
    double _clock = 0.0;
    bool _muted = false;
    float _listenerVolume = 1.0f;
};

}  // namespace engine
