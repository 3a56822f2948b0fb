#include "engine/audio/device_backend.hpp"

#include <SDL2/SDL.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <limits>
#include <optional>

#include "engine/audio/silent_backend.hpp"
#include "engine/core/log.hpp"
#include "engine/platform/browser.hpp"

namespace engine {
namespace {

// One device per process: a second backend would mix over the first.
bool g_deviceHeld = false;

float DeviceVolume(float volume) { return std::isnan(volume) ? 0.0f : std::clamp(volume, 0.0f, 1.0f); }

// A clip's samples as the device takes them.
std::vector<std::int16_t> DeviceSamples(const AudioClip& clip) {
    return clip.SampleRate() == DeviceBackend::kFrequency ? clip.ToS16Stereo()
                                                           : clip.Resampled(DeviceBackend::kFrequency).ToS16Stereo();
}

// Why this machine can have no sound device at all, if it cannot: no sound server's
// socket and no sound card. Asking SDL there takes a while and fills the terminal with
// the sound library's complaints; a driver the player names is always tried.
std::optional<std::string> NoSoundReason() {
    namespace fs = std::filesystem;
    if (Browser::kInBrowser) return std::nullopt;  // the page's Web Audio
    if (std::getenv("SDL_AUDIODRIVER") || std::getenv("PULSE_SERVER")) return std::nullopt;
    std::error_code ec;
    if (const char* runtime = std::getenv("XDG_RUNTIME_DIR"); runtime && *runtime) {
        for (const char* socket : {"pulse/native", "pipewire-0"})
            if (fs::exists(fs::path(runtime) / socket, ec)) return std::nullopt;
    }
    if (fs::exists("/dev/dsp", ec)) return std::nullopt;
    for (fs::directory_iterator it("/dev/snd", ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        if (name.rfind("pcmC", 0) == 0 && name.back() == 'p') return std::nullopt;  // a playback device
    }
    return "no sound card and no sound server on this machine";
}

}  // namespace

std::unique_ptr<AudioBackend> DeviceBackend::Open() {
    std::string error;
    if (auto device = TryOpen(error)) return device;
    Log::Info("No sound device (" + error + "); sound is off");
    return std::make_unique<SilentBackend>();
}

std::unique_ptr<DeviceBackend> DeviceBackend::TryOpen(std::string& error) {
    if (g_deviceHeld) {
        error = "the sound device is already open";
        return nullptr;
    }
    if (std::optional<std::string> none = NoSoundReason()) {
        error = *none;
        return nullptr;
    }
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        error = SDL_GetError();
        return nullptr;
    }
    SDL_AudioSpec wanted{};
    wanted.freq = kFrequency;
    wanted.format = AUDIO_S16SYS;
    wanted.channels = 2;
    wanted.samples = 1024;
    wanted.callback = Callback;
    std::unique_ptr<DeviceBackend> device(new DeviceBackend());
    wanted.userdata = device.get();
    SDL_AudioSpec obtained{};
    // No changes allowed: SDL converts for the hardware, so our samples are always in this one format.
    device->_device = SDL_OpenAudioDevice(nullptr, 0, &wanted, &obtained, 0);
    if (device->_device == 0) {
        error = SDL_GetError();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    g_deviceHeld = true;
    // The device opens paused: everything the callback uses is ready before it first runs.
    device->_voices.reserve(kMaxVoices);
    device->_sum.assign(static_cast<std::size_t>(obtained.samples) * 2, 0);
    SDL_PauseAudioDevice(device->_device, 0);
    return device;
}

DeviceBackend::~DeviceBackend() {
    if (_device == 0) return;
    SDL_CloseAudioDevice(_device);  // waits for a callback under way, then none runs again
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    g_deviceHeld = false;
}

void DeviceBackend::Callback(void* self, std::uint8_t* stream, int bytes) {
    // SDL holds the device's lock around this call.
    const std::size_t frames = static_cast<std::size_t>(bytes) / (2 * sizeof(std::int16_t));
    static_cast<DeviceBackend*>(self)->Mix(reinterpret_cast<std::int16_t*>(stream), frames);
}

void DeviceBackend::MixInto(std::int16_t* out, std::size_t frames) {
    SDL_LockAudioDevice(_device);
    Mix(out, frames);
    SDL_UnlockAudioDevice(_device);
}

void DeviceBackend::Mix(std::int16_t* out, std::size_t frames) {
    // Sums in 32 bits, then clips once, so loud voices together saturate instead of wrapping.
    const std::size_t count = std::min(frames * 2, _sum.size());
    std::fill(_sum.begin(), _sum.begin() + static_cast<std::ptrdiff_t>(count), 0);
    for (Voice& voice : _voices) {
        if (voice.paused || !voice.samples || voice.samples->empty()) continue;
        const std::vector<std::int16_t>& samples = *voice.samples;
        const std::size_t clipFrames = samples.size() / 2;
        const std::int32_t gain = static_cast<std::int32_t>(std::lround(voice.volume * 256.0f));
        for (std::size_t i = 0; i < count; i += 2) {
            if (voice.frame >= clipFrames) {
                if (!voice.loop) break;
                voice.frame = 0;
            }
            _sum[i] += samples[voice.frame * 2] * gain;
            _sum[i + 1] += samples[voice.frame * 2 + 1] * gain;
            ++voice.frame;
        }
    }
    constexpr std::int32_t lo = std::numeric_limits<std::int16_t>::min(), hi = std::numeric_limits<std::int16_t>::max();
    for (std::size_t i = 0; i < count; ++i) out[i] = static_cast<std::int16_t>(std::clamp(_sum[i] / 256, lo, hi));
    std::fill(out + count, out + frames * 2, std::int16_t{0});
    // Voices that ran out of their clip end here; the rest keep their order.
    std::erase_if(_voices, [](const Voice& voice) {
        return !voice.loop && voice.samples && voice.frame >= voice.samples->size() / 2;
    });
}

void DeviceBackend::Start(VoiceId id, const AudioClipPtr& clip, float volume, bool loop) {
    if (Samples samples = SamplesFor(clip)) return Play(id, std::move(samples), volume, loop, false);
    if (auto it = clip ? _clips.find(clip.get()) : _clips.end(); it != _clips.end() && it->second.making.valid())
        _waiting.push_back(WaitingVoice{id, clip, volume, loop, false});
}

void DeviceBackend::Play(VoiceId id, Samples samples, float volume, bool loop, bool paused) {
    SDL_LockAudioDevice(_device);
    const bool room = _voices.size() < static_cast<std::size_t>(kMaxVoices);
    if (room) _voices.push_back(Voice{id, std::move(samples), 0, DeviceVolume(volume), loop, paused});
    SDL_UnlockAudioDevice(_device);
    // The engine keeps timing the voice, so nothing but the sound itself is lost.
    if (!room && !_warnedFull) Log::Warning("Too many sounds at once; some are not heard");
    _warnedFull = _warnedFull || !room;
}

void DeviceBackend::Tick(double) {
    for (std::size_t i = 0; i < _waiting.size();) {
        const WaitingVoice voice = _waiting[i];
        Samples samples = SamplesFor(voice.clip);
        const auto it = _clips.find(voice.clip.get());
        if (!samples && it != _clips.end() && it->second.making.valid()) {
            ++i;  // still being made
            continue;
        }
        _waiting.erase(_waiting.begin() + static_cast<std::ptrdiff_t>(i));
        if (samples) Play(voice.id, std::move(samples), voice.volume, voice.loop, voice.paused);
    }
}

DeviceBackend::WaitingVoice* DeviceBackend::FindWaiting(VoiceId id) {
    for (WaitingVoice& voice : _waiting)
        if (voice.id == id) return &voice;
    return nullptr;
}

DeviceBackend::Voice* DeviceBackend::FindVoice(VoiceId id) {
    for (Voice& voice : _voices)
        if (voice.id == id) return &voice;
    return nullptr;
}

const DeviceBackend::Voice* DeviceBackend::FindVoice(VoiceId id) const {
    for (const Voice& voice : _voices)
        if (voice.id == id) return &voice;
    return nullptr;
}

void DeviceBackend::SetVolume(VoiceId id, float volume) {
    if (WaitingVoice* waiting = FindWaiting(id)) waiting->volume = volume;
    SDL_LockAudioDevice(_device);
    if (Voice* voice = FindVoice(id)) voice->volume = DeviceVolume(volume);
    SDL_UnlockAudioDevice(_device);
}

void DeviceBackend::Pause(VoiceId id) {
    if (WaitingVoice* waiting = FindWaiting(id)) waiting->paused = true;
    SDL_LockAudioDevice(_device);
    if (Voice* voice = FindVoice(id)) voice->paused = true;
    SDL_UnlockAudioDevice(_device);
}

void DeviceBackend::Resume(VoiceId id) {
    if (WaitingVoice* waiting = FindWaiting(id)) waiting->paused = false;
    SDL_LockAudioDevice(_device);
    if (Voice* voice = FindVoice(id)) voice->paused = false;
    SDL_UnlockAudioDevice(_device);
}

void DeviceBackend::Stop(VoiceId id) {
    std::erase_if(_waiting, [id](const WaitingVoice& voice) { return voice.id == id; });
    SDL_LockAudioDevice(_device);
    std::erase_if(_voices, [id](const Voice& voice) { return voice.id == id; });
    SDL_UnlockAudioDevice(_device);
}

bool DeviceBackend::IsPlaying(VoiceId id) const {
    for (const WaitingVoice& voice : _waiting)
        if (voice.id == id) return true;
    return StateOf(id).mixing;
}

DeviceBackend::VoiceState DeviceBackend::StateOf(VoiceId id) const {
    VoiceState state;
    SDL_LockAudioDevice(_device);
    if (const Voice* voice = FindVoice(id)) state = {true, voice->volume, voice->paused, voice->loop};
    SDL_UnlockAudioDevice(_device);
    return state;
}

DeviceBackend::Samples DeviceBackend::SamplesFor(const AudioClipPtr& clip) {
    if (!clip || clip->Empty()) return nullptr;
    ForgetExpiredClips();
    if (auto it = _clips.find(clip.get()); it != _clips.end()) {
        Clip& entry = it->second;
        if (!entry.samples && entry.making.valid() &&
            entry.making.wait_for(std::chrono::seconds(0)) == std::future_status::ready)
            entry.samples = std::make_shared<const std::vector<std::int16_t>>(entry.making.get());
        return entry.samples;
    }
    Clip& entry = _clips.emplace(clip.get(), Clip{}).first->second;
    entry.clip = clip;
    if (clip->Made()) {
        entry.samples = std::make_shared<const std::vector<std::int16_t>>(DeviceSamples(*clip));
        return entry.samples;
    }
    // Without a worker (in the browser) the frame waits for the synthesis, once per clip.
    if (!Browser::kHasThreads) {
        entry.samples = std::make_shared<const std::vector<std::int16_t>>(DeviceSamples(*clip));
        return entry.samples;
    }
    // Synthesis takes a while; the frame goes on and the voice starts once it is done.
    entry.making = std::async(std::launch::async, [clip] { return DeviceSamples(*clip); });
    return nullptr;
}

void DeviceBackend::ForgetExpiredClips() {
    // A clip nobody holds any more starts no new voice; voices still playing it keep their
    // samples alive through their own share, and a new clip at the same address is made anew.
    // (One still being made is kept until it is done: letting go of its worker would wait for it.)
    std::erase_if(_clips, [](const auto& entry) {
        const Clip& clip = entry.second;
        return clip.clip.expired() &&
               (!clip.making.valid() || clip.making.wait_for(std::chrono::seconds(0)) == std::future_status::ready);
    });
}

}  // namespace engine
