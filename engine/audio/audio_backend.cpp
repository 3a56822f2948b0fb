/*
 * Keeps a list of voices with their own positions and sends the backend orders to start, stop,
 * pause and change volume. BeginFrame moves the clock and the positions and ends finished voices;
 * EndFrame then sends the volumes that have changed since. Callers hold voice ids, which are
 * searched for in the list, so a call with the id of an ended voice finds nothing and has no
 * effect.
 */
#include "engine/audio/audio_backend.hpp"

#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/audio/audio_source.hpp"
#include "engine/audio/silent_backend.hpp"

namespace engine {
namespace {

// A voice this close to its clip's end counts as finished, so frame times that
// add up to the length in floats do not leave it one frame too long.
constexpr double kEndTolerance = 1e-6;

// Keeps _backend from being null, which is why the methods below use it unchecked.
std::unique_ptr<AudioBackend> OrSilent(std::unique_ptr<AudioBackend> backend) {
    return backend ? std::move(backend) : std::make_unique<SilentBackend>();
}

}  // namespace

AudioSystem::AudioSystem(std::unique_ptr<AudioBackend> backend) : _backend(OrSilent(std::move(backend))) {}

AudioSystem::~AudioSystem() {
    for (const Voice& voice : _voices) _backend->Stop(voice.id);
}

AudioSystem& AudioSystem::Of(World& world) {
    return world.RequireSystem<AudioSystem>("AudioSystem");
}

// Voices end while the old backend is still in place, so it is the one that gets their Stop calls.
// The new one is then told the current clock, which does not restart at zero.
void AudioSystem::SetBackend(std::unique_ptr<AudioBackend> backend) {
    while (!_voices.empty()) EndVoiceAt(_voices.size() - 1);
    _backend = OrSilent(std::move(backend));
    _backend->Tick(_clock);
}

void AudioSystem::HandOverTo(std::unique_ptr<AudioBackend> backend) {
    // The voices are stopped on the old device but stay in _voices, so the ids held by sources
    // remain valid and their positions carry on.
    for (const Voice& voice : _voices) _backend->Stop(voice.id);
    _backend = OrSilent(std::move(backend));
    _backend->Tick(_clock);
    for (const Voice& voice : _voices) {
        _backend->Start(voice.id, voice.clip, voice.heard, voice.loop);
        if (voice.paused) _backend->Pause(voice.id);
    }
}

SilentBackend* AudioSystem::Silent() const { return dynamic_cast<SilentBackend*>(_backend.get()); }

void AudioSystem::SetMuted(bool muted) {
    _muted = muted;
    RefreshVolumes();
}

void AudioSystem::SetListenerVolume(float volume) {
    // NaN passes through std::clamp unchanged, so it is turned into silence first.
    _listenerVolume = std::isnan(volume) ? 0.0f : std::clamp(volume, 0.0f, 1.0f);
    RefreshVolumes();
}

VoiceId AudioSystem::StartVoice(AudioSource* owner, AudioClipPtr clip, float scale, bool loop) {
    // An empty clip would end before it began, and loop for ever without moving.
    if (!clip || clip->Empty() || clip->Length() <= 0.0f) return 0;
    Voice voice;
    // Ids count up from 1, which leaves 0 free to mean that no voice was started.
    voice.id = _nextId++;
    voice.owner = owner;
    voice.clip = std::move(clip);
    // Scale has no upper limit here, so it can lift a quiet source; HeardVolume clamps the final
    // product.
    voice.scale = std::isnan(scale) ? 0.0f : std::max(scale, 0.0f);
    voice.loop = loop;
    // Needs the owner and scale set above. Storing the result also keeps the next RefreshVolumes
    // from sending the same volume again.
    voice.heard = HeardVolume(voice);
    _backend->Start(voice.id, voice.clip, voice.heard, voice.loop);
    _voices.push_back(std::move(voice));
    return _voices.back().id;
}

void AudioSystem::StopVoice(VoiceId id) {
    for (std::size_t i = 0; i < _voices.size(); ++i)
        if (_voices[i].id == id) return EndVoiceAt(i);
}

void AudioSystem::StopVoicesOf(const AudioSource* owner) {
    // Runs backwards because EndVoiceAt erases the entry and shifts later ones down; a forward
    // loop would skip the voice after each one it ended.
    for (std::size_t i = _voices.size(); i-- > 0;)
        if (_voices[i].owner == owner) EndVoiceAt(i);
}

void AudioSystem::PauseVoice(VoiceId id, bool paused) {
    Voice* voice = FindVoice(id);
    // A repeated pause or resume stops here, so the backend hears about changes of state and not
    // about repeats.
    if (!voice || voice->paused == paused) return;
    voice->paused = paused;
    if (paused) _backend->Pause(id);
    else _backend->Resume(id);
}

void AudioSystem::PauseVoicesOf(const AudioSource* owner, bool paused) {
    for (const Voice& voice : _voices)
        if (voice.owner == owner) PauseVoice(voice.id, paused);
}

bool AudioSystem::HasVoice(VoiceId id) const { return FindVoice(id) != nullptr; }

bool AudioSystem::IsPaused(VoiceId id) const {
    const Voice* voice = FindVoice(id);
    return voice && voice->paused;
}

float AudioSystem::VoiceTime(VoiceId id) const {
    const Voice* voice = FindVoice(id);
    return voice ? static_cast<float>(voice->position) : 0.0f;
}

int AudioSystem::VoiceCountOf(const AudioSource* owner) const {
    return static_cast<int>(std::count_if(_voices.begin(), _voices.end(),
                                          [owner](const Voice& voice) { return voice.owner == owner; }));
}

void AudioSystem::RefreshVolumes() {
    for (Voice& voice : _voices) {
        const float heard = HeardVolume(voice);
        // An exact comparison is enough, since heard is the very value last sent; an unchanged
        // voice costs no backend call.
        if (heard == voice.heard) continue;
        voice.heard = heard;
        _backend->SetVolume(voice.id, heard);
    }
}

void AudioSystem::Advance(float seconds) {
    // NaN and negative times count as zero, so the clock cannot run backwards.
    const double dt = std::isnan(seconds) ? 0.0 : std::max(0.0, static_cast<double>(seconds));
    _clock += dt;
    _backend->Tick(_clock);
    // Backwards again, as finished voices are erased during the loop. Paused voices keep their
    // position while the clock moves on.
    for (std::size_t i = _voices.size(); i-- > 0;) {
        Voice& voice = _voices[i];
        if (voice.paused) continue;
        const double length = voice.clip->Length();
        voice.position += dt;
        // For a clip of 0.5 seconds, a position of 0.4999995 plus the tolerance passes 0.5, so the
        // voice ends in this frame.
        if (voice.position + kEndTolerance < length) continue;
        // The remainder handles a frame longer than the clip: position 4.5 in a 2-second loop
        // becomes 0.5. A position just short of the end is left as it is and wraps on a later
        // frame.
        if (voice.loop) voice.position = std::fmod(voice.position, length);
        else EndVoiceAt(i);
    }
}

void AudioSystem::BeginFrame(World& world) { Advance(world.Time().unscaledDeltaTime); }

void AudioSystem::EndFrame(World&) { RefreshVolumes(); }

float AudioSystem::HeardVolume(const Voice& voice) const {
    if (_muted) return 0.0f;
    float source = 1.0f;
    if (voice.owner) {
        if (voice.owner->mute) return 0.0f;
        source = std::isnan(voice.owner->volume) ? 0.0f : std::clamp(voice.owner->volume, 0.0f, 1.0f);
    }
    // Source volume 0.5, scale 3 and listener volume 0.5 give 0.75; with both volumes at 1 the
    // product 3 is cut to 1.
    return std::clamp(source * voice.scale * _listenerVolume, 0.0f, 1.0f);
}

AudioSystem::Voice* AudioSystem::FindVoice(VoiceId id) {
    // The search is written once, in the const overload. Casting const away is allowed because
    // this object is not const here.
    return const_cast<Voice*>(std::as_const(*this).FindVoice(id));
}

const AudioSystem::Voice* AudioSystem::FindVoice(VoiceId id) const {
    if (id == 0) return nullptr;
    for (const Voice& voice : _voices)
        if (voice.id == id) return &voice;
    return nullptr;
}

void AudioSystem::EndVoiceAt(std::size_t index) {
    // The id is copied first because the erase destroys the voice it is read from.
    const VoiceId id = _voices[index].id;
    _voices.erase(_voices.begin() + static_cast<std::ptrdiff_t>(index));
    _backend->Stop(id);
}

}  // namespace engine
