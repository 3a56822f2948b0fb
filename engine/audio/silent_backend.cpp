/*
 * Keeps a list of voice records in place of playing sound. Start appends a record, the other calls
 * look it up by id to change it, and the queries read it back. Times come from the clock last
 * given to Tick, so Tick must run first for a start or stop to carry the current time.
 */
#include "engine/audio/silent_backend.hpp"

#include <algorithm>

#include "engine/core/log.hpp"

namespace engine {

void SilentBackend::Start(VoiceId id, const AudioClipPtr& clip, float volume, bool loop) {
    // Only stopped records go, so with 256 voices still going the list grows past the limit.
    // Erasing or appending can move records, so a pointer from Find must not be kept across this
    // call.
    if (_voices.size() >= kMaxRecords) ForgetStopped();
    HeardVoice voice;
    voice.id = id;
    voice.clip = clip ? clip->Name() : std::string();
    voice.startVolume = volume;
    voice.volume = volume;
    voice.loop = loop;
    voice.startTime = _clock;
    // A headless run's trace says what a player would have heard start (a muted voice is not heard).
    if (Log::Tracing() && volume > 0.0f) Log::Trace("sound " + voice.clip);
    _voices.push_back(std::move(voice));
}

void SilentBackend::SetVolume(VoiceId id, float volume) {
    if (HeardVoice* voice = FindMutable(id); voice && !voice->Stopped()) voice->volume = volume;
}

void SilentBackend::Pause(VoiceId id) {
    if (HeardVoice* voice = FindMutable(id); voice && !voice->Stopped()) voice->paused = true;
}

void SilentBackend::Resume(VoiceId id) {
    if (HeardVoice* voice = FindMutable(id); voice && !voice->Stopped()) voice->paused = false;
}

void SilentBackend::Stop(VoiceId id) {
    // The first stop time stands; a repeated Stop changes nothing.
    if (HeardVoice* voice = FindMutable(id); voice && !voice->Stopped()) voice->stopTime = _clock;
}

bool SilentBackend::IsPlaying(VoiceId id) const {
    const HeardVoice* voice = Find(id);
    // A paused voice still counts as playing.
    return voice && !voice->Stopped();
}

std::vector<HeardVoice> SilentBackend::Audible() const {
    std::vector<HeardVoice> audible;
    for (const HeardVoice& voice : _voices)
        if (voice.Audible()) audible.push_back(voice);
    return audible;
}

const HeardVoice* SilentBackend::Find(VoiceId id) const {
    // Newest first: the voices a caller asks about are nearly always recent ones.
    for (auto it = _voices.rbegin(); it != _voices.rend(); ++it)
        if (it->id == id) return &*it;
    return nullptr;
}

HeardVoice* SilentBackend::FindMutable(VoiceId id) { return const_cast<HeardVoice*>(Find(id)); }

void SilentBackend::ForgetStopped() {
    std::erase_if(_voices, [](const HeardVoice& voice) { return voice.Stopped(); });
}

}  // namespace engine
