#include "game/audio/music_loop.hpp"

#include <map>

#include "game/audio/sound_parts.hpp"

namespace game::MusicLoop {

namespace Synth = engine::Synth;
using engine::Adsr;
using engine::Pitch;
using engine::Wave;
using Synth::Buffer;
using namespace SoundParts;

namespace {

struct Chord {
    float root;      // MIDI note of the bass
    float notes[3];  // MIDI notes of the pad, voiced close together so the pad moves smoothly
};

constexpr Chord kChords[4] = {
    {48.0f, {60.0f, 64.0f, 67.0f}},  // C
    {45.0f, {57.0f, 60.0f, 64.0f}},  // A minor
    {41.0f, {57.0f, 60.0f, 65.0f}},  // F
    {43.0f, {59.0f, 62.0f, 67.0f}},  // G
};

struct MelodyNote {
    float beat;
    float note;  // MIDI
};

// Stays on the C major pentatonic plus the chord tones; the last note leads back into the first.
constexpr MelodyNote kMelody[] = {
    {0.0f, 72.0f},  {1.0f, 76.0f},  {1.5f, 79.0f},  {2.5f, 76.0f},  {3.0f, 74.0f},
    {4.0f, 72.0f},  {5.0f, 76.0f},  {6.0f, 81.0f},  {7.0f, 79.0f},
    {8.0f, 77.0f},  {9.0f, 76.0f},  {9.5f, 72.0f},  {10.5f, 69.0f}, {11.0f, 72.0f},
    {12.0f, 74.0f}, {13.0f, 79.0f}, {14.0f, 74.0f}, {15.0f, 71.0f},
};

void AddAt(Buffer& loop, const Buffer& part, float beat, float gain) {
    Synth::MixIntoLooped(loop, part, beat * BeatSeconds(), gain);
}

void AddPad(Buffer& loop) {
    const float bar = 4.0f * BeatSeconds();
    for (int b = 0; b < 4; ++b) {
        for (float note : kChords[b].notes) {
            // Each chord swells in and rings on into the next bar; the last one into the first.
            Buffer pad = Held(Wave::Triangle, Pitch{Midi(note), Midi(note)}, bar + 0.8f, Adsr{0.45f, 0.4f, 0.7f, 0.9f});
            Synth::LowPass(pad, 1400.0f);
            AddAt(loop, pad, 4.0f * static_cast<float>(b), 0.16f);
        }
    }
}

void AddBass(Buffer& loop) {
    for (int b = 0; b < 4; ++b) {
        const float hz = Midi(kChords[b].root);
        for (float beat : {0.0f, 2.0f, 3.5f}) {
            Buffer bass = Note(Wave::Sine, hz, 0.55f, 2.0f, 0.01f);
            Add(bass, Note(Wave::Triangle, hz, 0.4f, 3.0f, 0.01f), 0.0f, 0.3f);
            AddAt(loop, bass, 4.0f * static_cast<float>(b) + beat, beat == 3.5f ? 0.25f : 0.45f);
        }
    }
}

void AddMelody(Buffer& loop) {
    // The tune repeats its pitches, so each bell is struck once and reused.
    std::map<float, Buffer> bells;
    for (const MelodyNote& note : kMelody) {
        auto [found, isNew] = bells.try_emplace(note.note);
        if (isNew) found->second = Bell(Midi(note.note), 0.9f);
        const Buffer& bell = found->second;
        AddAt(loop, bell, note.beat, 0.2f);
        // A soft echo three quarters of a beat later, as if played in a small room.
        AddAt(loop, bell, note.beat + 0.75f, 0.07f);
    }
}

void AddRhythm(Buffer& loop) {
    for (int beat = 0; beat < kBeats; ++beat) {
        const auto at = static_cast<float>(beat);
        AddAt(loop, Hiss(0.05f, 100u + static_cast<std::uint32_t>(beat), 5000.0f, 12000.0f, 3.0f, 0.004f), at + 0.5f, 0.05f);
        AddAt(loop, Hiss(0.03f, 200u + static_cast<std::uint32_t>(beat), 6000.0f, 12000.0f, 4.0f, 0.002f), at, 0.025f);
        if (beat % 2 == 0) AddAt(loop, Thump(90.0f, 50.0f, 0.25f), at, 0.22f);
    }
}

}  // namespace

float BeatSeconds() { return 60.0f / kBeatsPerMinute; }

float Length() { return BeatSeconds() * static_cast<float>(kBeats); }

Buffer Make() {
    Buffer loop = Synth::Silence(Length());
    AddPad(loop);
    AddBass(loop);
    AddMelody(loop);
    AddRhythm(loop);
    Synth::Normalize(loop, 0.7f);
    return loop;
}

}  // namespace game::MusicLoop
