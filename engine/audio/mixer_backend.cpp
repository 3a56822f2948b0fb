#include "engine/audio/mixer_backend.hpp"

#include <SDL2/SDL.h>
#include <SDL2/SDL_mixer.h>

#include <algorithm>
#include <cmath>

#include "engine/audio/silent_backend.hpp"
#include "engine/core/log.hpp"

namespace engine {
namespace {

// SDL_mixer has one device per process; a second backend would share its channels.
bool g_deviceHeld = false;

int MixerVolume(float volume) {
    if (std::isnan(volume)) return 0;
    return static_cast<int>(std::lround(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME));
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
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        error = SDL_GetError();
        return nullptr;
    }
    // No changes allowed: SDL converts for the hardware, so our chunks are always in this one format.
    if (Mix_OpenAudioDevice(kFrequency, AUDIO_S16SYS, 2, 1024, nullptr, 0) != 0) {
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
    mixer->_channelCount = Mix_AllocateChannels(kChannels);
    mixer->_voiceOnChannel.assign(static_cast<std::size_t>(mixer->_channelCount), 0);
    return mixer;
}

MixerBackend::~MixerBackend() {
    Mix_HaltChannel(-1);
    for (auto& [key, chunk] : _chunks) Mix_FreeChunk(chunk.chunk);
    _chunks.clear();
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    g_deviceHeld = false;
}

void MixerBackend::Start(VoiceId id, const AudioClipPtr& clip, float volume, bool loop) {
    Mix_Chunk* chunk = ChunkFor(clip);
    if (!chunk) return;
    const int channel = FreeChannel();
    if (channel < 0) {
        // The engine keeps timing the voice, so nothing but the sound itself is lost.
        if (!_warnedFull) Log::Warning("Every sound channel is busy; some sounds are not heard");
        _warnedFull = true;
        return;
    }
    // The volume goes on before the sound starts, so not one buffer plays at the channel's old volume.
    Mix_Volume(channel, MixerVolume(volume));
    if (Mix_PlayChannel(channel, chunk, loop ? -1 : 0) < 0) {
        Log::Warning(std::string("A sound could not start: ") + Mix_GetError());
        return;
    }
    _voiceOnChannel[static_cast<std::size_t>(channel)] = id;
    _channelOfVoice[id] = channel;
}

void MixerBackend::SetVolume(VoiceId id, float volume) {
    if (const int channel = ChannelOf(id); channel >= 0) Mix_Volume(channel, MixerVolume(volume));
}

void MixerBackend::Pause(VoiceId id) {
    if (const int channel = ChannelOf(id); channel >= 0) Mix_Pause(channel);
}

void MixerBackend::Resume(VoiceId id) {
    if (const int channel = ChannelOf(id); channel >= 0) Mix_Resume(channel);
}

void MixerBackend::Stop(VoiceId id) {
    const int channel = ChannelOf(id);
    if (channel < 0) return;
    Mix_HaltChannel(channel);
    ReleaseChannel(channel);
}

bool MixerBackend::IsPlaying(VoiceId id) const {
    const int channel = ChannelOf(id);
    return channel >= 0 && Mix_Playing(channel) != 0;
}

int MixerBackend::ChannelOf(VoiceId id) const {
    auto it = _channelOfVoice.find(id);
    return it == _channelOfVoice.end() ? -1 : it->second;
}

Mix_Chunk* MixerBackend::ChunkFor(const AudioClipPtr& clip) {
    if (!clip || clip->Empty()) return nullptr;
    FreeExpiredChunks();
    if (auto it = _chunks.find(clip.get()); it != _chunks.end()) return it->second.chunk;
    Chunk entry;
    entry.clip = clip;
    entry.samples = clip->SampleRate() == kFrequency ? clip->ToS16Stereo() : clip->Resampled(kFrequency).ToS16Stereo();
    entry.chunk = Mix_QuickLoad_RAW(reinterpret_cast<Uint8*>(entry.samples.data()),
                                    static_cast<Uint32>(entry.samples.size() * sizeof(std::int16_t)));
    if (!entry.chunk) {
        Log::Warning("The sound \"" + clip->Name() + "\" could not be prepared: " + Mix_GetError());
        return nullptr;
    }
    // Moving the vector into the map keeps its buffer where the chunk points.
    return _chunks.emplace(clip.get(), std::move(entry)).first->second.chunk;
}

void MixerBackend::FreeExpiredChunks() {
    // A clip nobody holds any more plays on no voice, so its chunk can go; freeing
    // halts any channel still on it, and a new clip at the same address gets a new chunk.
    for (auto it = _chunks.begin(); it != _chunks.end();) {
        if (!it->second.clip.expired()) {
            ++it;
            continue;
        }
        Mix_FreeChunk(it->second.chunk);
        it = _chunks.erase(it);
    }
}

int MixerBackend::FreeChannel() {
    for (int channel = 0; channel < _channelCount; ++channel) {
        if (Mix_Playing(channel) != 0) continue;
        // A channel that ran out of its clip is free again; its old voice no longer owns it.
        ReleaseChannel(channel);
        return channel;
    }
    if (_channelCount >= kMaxChannels) return -1;
    const int first = _channelCount;
    _channelCount = Mix_AllocateChannels(std::min(_channelCount + 16, kMaxChannels));
    _voiceOnChannel.resize(static_cast<std::size_t>(_channelCount), 0);
    return first < _channelCount ? first : -1;
}

void MixerBackend::ReleaseChannel(int channel) {
    VoiceId& owner = _voiceOnChannel[static_cast<std::size_t>(channel)];
    if (owner != 0) _channelOfVoice.erase(owner);
    owner = 0;
}

}  // namespace engine
