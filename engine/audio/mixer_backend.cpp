#include "engine/audio/mixer_backend.hpp"

#include <SDL2/SDL.h>
#include <SDL2/SDL_mixer.h>

#include <algorithm>
#include <chrono>
#include <cmath>

#include "engine/audio/mixer_library.hpp"
#include "engine/audio/silent_backend.hpp"
#include "engine/core/log.hpp"

namespace engine {
namespace {

// SDL_mixer has one device per process; a second backend would share its channels.
bool g_deviceHeld = false;
// The library, once a device was asked for.
const MixerLibrary* g_mixer = nullptr;

int MixerVolume(float volume) {
    if (std::isnan(volume)) return 0;
    return static_cast<int>(std::lround(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME));
}

// A clip's samples as the device takes them.
std::vector<std::int16_t> DeviceSamples(const AudioClip& clip) {
    return clip.SampleRate() == MixerBackend::kFrequency ? clip.ToS16Stereo()
                                                          : clip.Resampled(MixerBackend::kFrequency).ToS16Stereo();
}

}  // namespace

std::unique_ptr<AudioBackend> MixerBackend::Open() {
    std::string error;
    if (auto mixer = TryOpen(error)) return mixer;
    Log::Info("No sound device (" + error + "); sound is off");
    return std::make_unique<SilentBackend>();
}

std::unique_ptr<MixerBackend> MixerBackend::TryOpen(std::string& error) {
    if (g_deviceHeld) {
        error = "the sound device is already open";
        return nullptr;
    }
    g_mixer = MixerLibrary::Load(error);
    if (!g_mixer) return nullptr;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        error = SDL_GetError();
        return nullptr;
    }
    // No changes allowed: SDL converts for the hardware, so our chunks are always in this one format.
    if (g_mixer->Mix_OpenAudioDevice(kFrequency, AUDIO_S16SYS, 2, 1024, nullptr, 0) != 0) {
        error = Mix_GetError();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    g_deviceHeld = true;
    // SDL_mixer marks a paused channel with SDL's millisecond count, which reads 0 in
    // SDL's first millisecond: a pause then would be lost. Let the clock start first.
    while (SDL_GetTicks64() == 0) {
    }
    std::unique_ptr<MixerBackend> mixer(new MixerBackend());
    mixer->_channelCount = g_mixer->Mix_AllocateChannels(kChannels);
    mixer->_voiceOnChannel.assign(static_cast<std::size_t>(mixer->_channelCount), 0);
    return mixer;
}

MixerBackend::~MixerBackend() {
    g_mixer->Mix_HaltChannel(-1);
    for (auto& [key, chunk] : _chunks)
        if (chunk.chunk) g_mixer->Mix_FreeChunk(chunk.chunk);
    _chunks.clear();
    g_mixer->Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    g_deviceHeld = false;
}

void MixerBackend::Start(VoiceId id, const AudioClipPtr& clip, float volume, bool loop) {
    Mix_Chunk* chunk = ChunkFor(clip);
    if (chunk) return Play(id, chunk, volume, loop, false);
    if (auto it = clip ? _chunks.find(clip.get()) : _chunks.end(); it != _chunks.end() && it->second.making.valid())
        _waiting.push_back(WaitingVoice{id, clip, volume, loop, false});
}

void MixerBackend::Play(VoiceId id, Mix_Chunk* chunk, float volume, bool loop, bool paused) {
    const int channel = FreeChannel();
    if (channel < 0) {
        // The engine keeps timing the voice, so nothing but the sound itself is lost.
        if (!_warnedFull) Log::Warning("Every sound channel is busy; some sounds are not heard");
        _warnedFull = true;
        return;
    }
    // The volume goes on before the sound starts, so not one buffer plays at the channel's old volume.
    g_mixer->Mix_Volume(channel, MixerVolume(volume));
    if (g_mixer->Mix_PlayChannelTimed(channel, chunk, loop ? -1 : 0, -1) < 0) {
        Log::Warning(std::string("A sound could not start: ") + Mix_GetError());
        return;
    }
    if (paused) g_mixer->Mix_Pause(channel);
    _voiceOnChannel[static_cast<std::size_t>(channel)] = id;
    _channelOfVoice[id] = channel;
}

void MixerBackend::Tick(double) {
    for (std::size_t i = 0; i < _waiting.size();) {
        const WaitingVoice voice = _waiting[i];
        Mix_Chunk* chunk = ChunkFor(voice.clip);
        const auto it = _chunks.find(voice.clip.get());
        if (!chunk && it != _chunks.end() && it->second.making.valid()) {
            ++i;  // still being made
            continue;
        }
        _waiting.erase(_waiting.begin() + static_cast<std::ptrdiff_t>(i));
        if (chunk) Play(voice.id, chunk, voice.volume, voice.loop, voice.paused);
    }
}

MixerBackend::WaitingVoice* MixerBackend::FindWaiting(VoiceId id) {
    for (WaitingVoice& voice : _waiting)
        if (voice.id == id) return &voice;
    return nullptr;
}

void MixerBackend::SetVolume(VoiceId id, float volume) {
    if (WaitingVoice* waiting = FindWaiting(id)) waiting->volume = volume;
    if (const int channel = ChannelOf(id); channel >= 0) g_mixer->Mix_Volume(channel, MixerVolume(volume));
}

void MixerBackend::Pause(VoiceId id) {
    if (WaitingVoice* waiting = FindWaiting(id)) waiting->paused = true;
    if (const int channel = ChannelOf(id); channel >= 0) g_mixer->Mix_Pause(channel);
}

void MixerBackend::Resume(VoiceId id) {
    if (WaitingVoice* waiting = FindWaiting(id)) waiting->paused = false;
    if (const int channel = ChannelOf(id); channel >= 0) g_mixer->Mix_Resume(channel);
}

void MixerBackend::Stop(VoiceId id) {
    std::erase_if(_waiting, [id](const WaitingVoice& voice) { return voice.id == id; });
    const int channel = ChannelOf(id);
    if (channel < 0) return;
    g_mixer->Mix_HaltChannel(channel);
    ReleaseChannel(channel);
}

bool MixerBackend::IsPlaying(VoiceId id) const {
    for (const WaitingVoice& voice : _waiting)
        if (voice.id == id) return true;
    const int channel = ChannelOf(id);
    return channel >= 0 && g_mixer->Mix_Playing(channel) != 0;
}

int MixerBackend::ChannelOf(VoiceId id) const {
    auto it = _channelOfVoice.find(id);
    return it == _channelOfVoice.end() ? -1 : it->second;
}

Mix_Chunk* MixerBackend::ChunkFor(const AudioClipPtr& clip) {
    if (!clip || clip->Empty()) return nullptr;
    FreeExpiredChunks();
    if (auto it = _chunks.find(clip.get()); it != _chunks.end()) return LoadChunk(it->second, *clip);
    Chunk& entry = _chunks.emplace(clip.get(), Chunk{}).first->second;
    entry.clip = clip;
    if (clip->Made()) {
        entry.samples = DeviceSamples(*clip);
        return LoadChunk(entry, *clip);
    }
    // Synthesis takes a while; the frame goes on and the voice starts once it is done.
    entry.making = std::async(std::launch::async, [clip] { return DeviceSamples(*clip); });
    return nullptr;
}

Mix_Chunk* MixerBackend::LoadChunk(Chunk& entry, const AudioClip& clip) {
    if (entry.chunk) return entry.chunk;
    if (entry.making.valid()) {
        if (entry.making.wait_for(std::chrono::seconds(0)) != std::future_status::ready) return nullptr;
        entry.samples = entry.making.get();
    }
    // The entry stays where it is in the map, so its buffer stays where the chunk points.
    entry.chunk = g_mixer->Mix_QuickLoad_RAW(reinterpret_cast<Uint8*>(entry.samples.data()),
                                    static_cast<Uint32>(entry.samples.size() * sizeof(std::int16_t)));
    if (!entry.chunk) Log::Warning("The sound \"" + clip.Name() + "\" could not be prepared: " + Mix_GetError());
    return entry.chunk;
}

void MixerBackend::FreeExpiredChunks() {
    // A clip nobody holds any more plays on no voice, so its chunk can go; freeing
    // halts any channel still on it, and a new clip at the same address gets a new chunk.
    for (auto it = _chunks.begin(); it != _chunks.end();) {
        if (!it->second.clip.expired()) {
            ++it;
            continue;
        }
        g_mixer->Mix_FreeChunk(it->second.chunk);
        it = _chunks.erase(it);
    }
}

int MixerBackend::FreeChannel() {
    for (int channel = 0; channel < _channelCount; ++channel) {
        if (g_mixer->Mix_Playing(channel) != 0) continue;
        // A channel that ran out of its clip is free again; its old voice no longer owns it.
        ReleaseChannel(channel);
        return channel;
    }
    if (_channelCount >= kMaxChannels) return -1;
    const int first = _channelCount;
    _channelCount = g_mixer->Mix_AllocateChannels(std::min(_channelCount + 16, kMaxChannels));
    _voiceOnChannel.resize(static_cast<std::size_t>(_channelCount), 0);
    return first < _channelCount ? first : -1;
}

void MixerBackend::ReleaseChannel(int channel) {
    VoiceId& owner = _voiceOnChannel[static_cast<std::size_t>(channel)];
    if (owner != 0) _channelOfVoice.erase(owner);
    owner = 0;
}

}  // namespace engine
