#include "engine/audio/synth.hpp"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <utility>

namespace engine::Synth {

namespace {

constexpr double kTwoPi = 2.0 * std::numbers::pi;

// Band-limiting correction for a wave's jump at phase 0 (PolyBLEP): it keeps
// high square and saw notes from folding back as harsh aliases.
double PolyBlep(double t, double dt) {
    if (t < dt) {
        t /= dt;
        return t + t - t * t - 1.0;
    }
    if (t > 1.0 - dt) {
        t = (t - 1.0) / dt;
        return t * t + t + t + 1.0;
    }
    return 0.0;
}

double Fraction(double x) { return x - std::floor(x); }

// sin(2 pi phase) for phase in [0, 1), folded onto a quarter wave and summed as
// a short series (error below 1e-9). Start-up synthesises millions of samples
// and the library sine was most of that time; this is several times cheaper.
inline double SineOfPhase(double phase) {
    double sign = 1.0;
    if (phase >= 0.5) {
        phase -= 0.5;
        sign = -1.0;
    }
    if (phase > 0.25) phase = 0.5 - phase;
    const double x = kTwoPi * phase;
    const double x2 = x * x;
    const double series = x * (1.0 + x2 * (-1.0 / 6.0 + x2 * (1.0 / 120.0 + x2 * (-1.0 / 5040.0 + x2 * (1.0 / 362880.0 +
                               x2 * (-1.0 / 39916800.0 + x2 / 6227020800.0))))));
    return sign * series;
}

// One sample of a wave at phase in [0, 1); dt is the phase step per sample.
// Every wave crosses zero upwards at phase 0, so notes start without a jump.
inline double WaveSample(Wave wave, double phase, double dt) {
    switch (wave) {
    case Wave::Sine:
        return SineOfPhase(phase);
    case Wave::Square: {
        double value = phase < 0.5 ? 1.0 : -1.0;
        value += PolyBlep(phase, dt);
        value -= PolyBlep(Fraction(phase + 0.5), dt);
        return value;
    }
    case Wave::Triangle:
        if (phase < 0.25) return 4.0 * phase;
        if (phase < 0.75) return 2.0 - 4.0 * phase;
        return 4.0 * phase - 4.0;
    case Wave::Saw: {
        const double shifted = Fraction(phase + 0.5);
        return 2.0 * shifted - 1.0 - PolyBlep(shifted, dt);
    }
    }
    return 0.0;
}

// The oscillator's inner loop, built once per wave so the per-sample work is
// only the wave itself; a steady pitch skips the glide and vibrato arithmetic.
template <Wave kWave>
void RenderWave(Buffer& buffer, const Pitch& pitch) {
    const double start = std::max(static_cast<double>(pitch.startHz), 0.0);
    const double end = std::max(static_cast<double>(pitch.endHz), 0.0);
    const double nyquist = kSampleRate * 0.49;
    const bool vibrato = pitch.vibratoHz > 0.0f && pitch.vibratoSemitones != 0.0f;
    double phase = 0.0;
    if (start == end && !vibrato) {
        const double dt = std::min(start, nyquist) / kSampleRate;
        if constexpr (kWave == Wave::Sine) {
            // A steady sine is a point turning round a circle: one small rotation
            // per sample, put back on the exact phase now and then so no error builds up.
            const double stepSin = std::sin(kTwoPi * dt);
            const double stepCos = std::cos(kTwoPi * dt);
            double sine = 0.0, cosine = 1.0;
            for (std::size_t i = 0; i < buffer.size(); ++i) {
                if ((i & 1023u) == 0) {
                    const double exact = kTwoPi * Fraction(dt * static_cast<double>(i));
                    sine = std::sin(exact);
                    cosine = std::cos(exact);
                }
                buffer[i] = static_cast<float>(sine);
                const double turned = sine * stepCos + cosine * stepSin;
                cosine = cosine * stepCos - sine * stepSin;
                sine = turned;
            }
            return;
        }
        for (float& sample : buffer) {
            sample = static_cast<float>(WaveSample(kWave, phase, dt));
            phase += dt;
            if (phase >= 1.0) phase -= 1.0;
        }
        return;
    }
    // An exponential glide multiplies the frequency by the same step every sample.
    const double step = (start > 0.0 && end > 0.0) ? std::pow(end / start, 1.0 / static_cast<double>(buffer.size())) : 1.0;
    const double vibratoStep = static_cast<double>(pitch.vibratoHz) / kSampleRate;
    const double depth = pitch.vibratoSemitones / 12.0;
    double hz = start;
    double vibratoPhase = 0.0;
    for (float& sample : buffer) {
        double current = hz;
        if (vibrato) {
            current *= std::exp2(depth * SineOfPhase(vibratoPhase));
            vibratoPhase += vibratoStep;
            if (vibratoPhase >= 1.0) vibratoPhase -= 1.0;
        }
        const double dt = std::min(current, nyquist) / kSampleRate;
        sample = static_cast<float>(WaveSample(kWave, phase, dt));
        phase += dt;
        if (phase >= 1.0) phase -= 1.0;
        hz *= step;
    }
}

// Phase step of a one-pole filter with this cutoff.
float OnePoleCoefficient(float cutoffHz) {
    const double hz = std::clamp(static_cast<double>(cutoffHz), 1.0, kSampleRate * 0.49);
    return static_cast<float>(1.0 - std::exp(-kTwoPi * hz / kSampleRate));
}

// Runs a one-pole low-pass over the buffer; when highPass, keeps what it removes instead.
void OnePole(Buffer& buffer, float startHz, float endHz, bool highPass) {
    if (buffer.empty()) return;
    const bool gliding = startHz != endHz && startHz > 0.0f && endHz > 0.0f;
    const double ratio = gliding ? std::pow(static_cast<double>(endHz) / startHz, 1.0 / static_cast<double>(buffer.size())) : 1.0;
    double hz = startHz;
    float a = OnePoleCoefficient(startHz);
    float state = 0.0f;
    for (std::size_t i = 0; i < buffer.size(); ++i) {
        if (gliding) {
            // Recomputing the coefficient every 32 samples is inaudible and saves the exp per sample.
            if ((i & 31u) == 0) a = OnePoleCoefficient(static_cast<float>(hz));
            hz *= ratio;
        }
        state += a * (buffer[i] - state);
        buffer[i] = highPass ? buffer[i] - state : state;
    }
}

std::uint32_t NextNoise(std::uint32_t& state) {
    state ^= state << 13;
    state ^= state >> 17;
    state ^= state << 5;
    return state;
}

AudioClip Finish(std::string name, Buffer buffer, float peak) {
    Normalize(buffer, peak);
    return AudioClip(std::move(name), std::move(buffer), kSampleRate);
}

}  // namespace

std::size_t SampleCount(float seconds) {
    if (!(seconds > 0.0f)) return 0;
    return static_cast<std::size_t>(std::llround(static_cast<double>(seconds) * kSampleRate));
}

float NoteHz(float midiNote) {
    return static_cast<float>(440.0 * std::exp2((static_cast<double>(midiNote) - 69.0) / 12.0));
}

Buffer Silence(float seconds) { return Buffer(SampleCount(seconds), 0.0f); }

Buffer Oscillator(Wave wave, float hz, float seconds) {
    return Oscillator(wave, Pitch{hz, hz}, seconds);
}

Buffer Oscillator(Wave wave, const Pitch& pitch, float seconds) {
    Buffer buffer(SampleCount(seconds));
    if (buffer.empty()) return buffer;
    switch (wave) {
    case Wave::Sine: RenderWave<Wave::Sine>(buffer, pitch); break;
    case Wave::Square: RenderWave<Wave::Square>(buffer, pitch); break;
    case Wave::Triangle: RenderWave<Wave::Triangle>(buffer, pitch); break;
    case Wave::Saw: RenderWave<Wave::Saw>(buffer, pitch); break;
    }
    return buffer;
}

Buffer Noise(float seconds, std::uint32_t seed) {
    Buffer buffer(SampleCount(seconds));
    // xorshift32 has no zero state; mixing the seed keeps nearby seeds far apart.
    std::uint32_t state = seed * 2654435761u + 0x9E3779B9u;
    if (state == 0) state = 0x6D2B79F5u;
    for (float& sample : buffer) {
        sample = static_cast<float>(NextNoise(state) >> 8) / 8388608.0f - 1.0f;
    }
    return buffer;
}

void ApplyAdsr(Buffer& buffer, const Adsr& adsr) {
    const std::size_t n = buffer.size();
    if (n == 0) return;
    double attack = static_cast<double>(SampleCount(adsr.attack));
    double decay = static_cast<double>(SampleCount(adsr.decay));
    double release = static_cast<double>(SampleCount(adsr.release));
    const double last = static_cast<double>(n - 1);
    const double total = attack + decay + release;
    if (total > last && total > 0.0) {
        const double shrink = last / total;
        attack *= shrink;
        decay *= shrink;
        release *= shrink;
    }
    const double sustain = std::clamp(static_cast<double>(adsr.sustain), 0.0, 1.0);
    const double releaseStart = last - release;
    for (std::size_t i = 0; i < n; ++i) {
        const double x = static_cast<double>(i);
        double level;
        if (x < attack) {
            level = x / attack;
        } else if (x < attack + decay) {
            level = 1.0 - (1.0 - sustain) * (x - attack) / decay;
        } else {
            level = sustain;
        }
        if (x > releaseStart) {
            // Release from wherever the envelope got to, so a short note never jumps.
            level *= release > 0.0 ? (last - x) / release : 0.0;
        }
        buffer[i] *= static_cast<float>(level);
    }
    // Even with no attack or release the note starts and ends on silence.
    buffer.front() = 0.0f;
    buffer.back() = 0.0f;
}

void ApplyAttackDecay(Buffer& buffer, float attackSeconds, float curve) {
    const std::size_t n = buffer.size();
    if (n == 0) return;
    const std::size_t last = n - 1;
    const std::size_t attack = std::min(SampleCount(attackSeconds), last);
    for (std::size_t i = 0; i < attack; ++i) {
        buffer[i] *= static_cast<float>(static_cast<double>(i) / static_cast<double>(attack));
    }
    // The decay is exact at every 32nd sample and a straight line in between:
    // the curve is smooth enough that nobody hears the difference, and a pow per
    // sample was the dearest thing in start-up synthesis.
    const double power = std::max(static_cast<double>(curve), 0.1);
    const double span = static_cast<double>(last - attack);
    auto level = [&](std::size_t i) { return span > 0.0 ? std::pow(static_cast<double>(last - i) / span, power) : 0.0; };
    constexpr std::size_t kStep = 32;
    double from = level(attack);
    for (std::size_t knot = attack; knot < last; knot += kStep) {
        const std::size_t next = std::min(knot + kStep, last);
        const double to = level(next);
        const double slope = (to - from) / static_cast<double>(next - knot);
        double value = from;
        for (std::size_t i = knot; i < next; ++i) {
            buffer[i] *= static_cast<float>(value);
            value += slope;
        }
        from = to;
    }
    buffer[last] = 0.0f;
}

void FadeIn(Buffer& buffer, float seconds) {
    const std::size_t length = std::min(SampleCount(seconds), buffer.size());
    for (std::size_t i = 0; i < length; ++i) {
        buffer[i] *= static_cast<float>(static_cast<double>(i) / static_cast<double>(length));
    }
}

void FadeOut(Buffer& buffer, float seconds) {
    const std::size_t n = buffer.size();
    const std::size_t length = std::min(SampleCount(seconds), n);
    if (length == 0) return;
    for (std::size_t k = 0; k < length; ++k) {
        // k counts back from the last sample, which ends at exactly 0.
        buffer[n - 1 - k] *= static_cast<float>(static_cast<double>(k) / static_cast<double>(length));
    }
}

void LowPass(Buffer& buffer, float cutoffHz) { OnePole(buffer, cutoffHz, cutoffHz, false); }
void LowPass(Buffer& buffer, float startHz, float endHz) { OnePole(buffer, startHz, endHz, false); }
void HighPass(Buffer& buffer, float cutoffHz) { OnePole(buffer, cutoffHz, cutoffHz, true); }
void HighPass(Buffer& buffer, float startHz, float endHz) { OnePole(buffer, startHz, endHz, true); }

void BandPass(Buffer& buffer, float centreHz, float q) {
    // The usual constant-peak-gain band-pass biquad.
    const double w0 = kTwoPi * std::clamp(static_cast<double>(centreHz), 1.0, kSampleRate * 0.49) / kSampleRate;
    const double alpha = std::sin(w0) / (2.0 * std::max(static_cast<double>(q), 0.05));
    const double a0 = 1.0 + alpha;
    const double b0 = alpha / a0;
    const double b2 = -alpha / a0;
    const double a1 = -2.0 * std::cos(w0) / a0;
    const double a2 = (1.0 - alpha) / a0;
    double x1 = 0.0, x2 = 0.0, y1 = 0.0, y2 = 0.0;
    for (float& sample : buffer) {
        const double x = sample;
        const double y = b0 * x + b2 * x2 - a1 * y1 - a2 * y2;
        x2 = x1;
        x1 = x;
        y2 = y1;
        y1 = y;
        sample = static_cast<float>(y);
    }
}

void Gain(Buffer& buffer, float gain) {
    for (float& sample : buffer) sample *= gain;
}

void SoftClip(Buffer& buffer, float drive) {
    const float amount = drive > 0.0f ? drive : 1.0f;
    for (float& sample : buffer) {
        // tanh reaches 1.0f in float for large inputs; keep strictly inside.
        sample = std::clamp(std::tanh(amount * sample), -0.99999f, 0.99999f);
    }
}

void Normalize(Buffer& buffer, float peak) {
    const float target = std::clamp(peak, 0.0f, 1.0f);
    float current = 0.0f;
    for (float sample : buffer) current = std::max(current, std::fabs(sample));
    if (current <= 0.0f || !std::isfinite(current)) return;
    const float scale = target / current;
    for (float& sample : buffer) {
        // Rounding in the scale may land a hair above the target; never let it.
        sample = std::clamp(sample * scale, -target, target);
    }
}

void MixInto(Buffer& target, const Buffer& source, float offsetSeconds, float gain) {
    const std::size_t offset = SampleCount(offsetSeconds);
    if (target.size() < offset + source.size()) target.resize(offset + source.size(), 0.0f);
    for (std::size_t i = 0; i < source.size(); ++i) target[offset + i] += source[i] * gain;
}

void MixIntoLooped(Buffer& loop, const Buffer& source, float offsetSeconds, float gain) {
    if (loop.empty()) return;
    std::size_t index = SampleCount(offsetSeconds) % loop.size();
    for (float sample : source) {
        loop[index] += sample * gain;
        if (++index == loop.size()) index = 0;
    }
}

AudioClip Tone(std::string name, Wave wave, float hz, float seconds, float peak) {
    return Sweep(std::move(name), wave, hz, hz, seconds, peak);
}

AudioClip Sweep(std::string name, Wave wave, float startHz, float endHz, float seconds, float peak) {
    Buffer buffer = Oscillator(wave, Pitch{startHz, endHz}, seconds);
    ApplyAdsr(buffer, Adsr{0.005f, seconds * 0.2f, 0.7f, seconds * 0.3f});
    return Finish(std::move(name), std::move(buffer), peak);
}

AudioClip Arpeggio(std::string name, Wave wave, std::span<const float> notesHz, float noteSeconds, float peak) {
    Buffer buffer;
    for (std::size_t i = 0; i < notesHz.size(); ++i) {
        const bool lastNote = i + 1 == notesHz.size();
        const float length = lastNote ? noteSeconds * 2.0f : noteSeconds;
        Buffer note = Oscillator(wave, notesHz[i], length);
        ApplyAdsr(note, Adsr{0.004f, noteSeconds * 0.3f, 0.6f, lastNote ? length * 0.7f : noteSeconds * 0.25f});
        MixInto(buffer, note, noteSeconds * static_cast<float>(i));
    }
    return Finish(std::move(name), std::move(buffer), peak);
}

AudioClip NoiseBurst(std::string name, float seconds, float lowPassHz, std::uint32_t seed, float peak) {
    Buffer buffer = Noise(seconds, seed);
    LowPass(buffer, lowPassHz);
    ApplyAttackDecay(buffer, std::min(0.003f, seconds * 0.1f), 2.5f);
    return Finish(std::move(name), std::move(buffer), peak);
}

AudioClip Click(std::string name, float hz, std::uint32_t seed, float peak) {
    constexpr float kSeconds = 0.05f;
    Buffer buffer = Oscillator(Wave::Sine, Pitch{hz, hz * 0.7f}, kSeconds);
    Buffer noise = Noise(kSeconds, seed);
    HighPass(noise, hz * 0.5f);
    MixInto(buffer, noise, 0.0f, 0.35f);
    ApplyAttackDecay(buffer, 0.0005f, 6.0f);
    return Finish(std::move(name), std::move(buffer), peak);
}

AudioClip Chime(std::string name, float hz, float seconds, float peak) {
    // Partials of a small bell: ratio to the fundamental, level, and the share of
    // the clip each rings for; the higher ones die sooner, as on a real bell.
    struct Partial {
        float ratio;
        float level;
        float ring;
    };
    constexpr Partial kPartials[] = {{1.0f, 1.0f, 1.0f}, {2.76f, 0.4f, 0.6f}, {5.4f, 0.2f, 0.35f}, {8.93f, 0.1f, 0.2f}};
    Buffer buffer = Silence(seconds);
    for (const Partial& partial : kPartials) {
        if (hz * partial.ratio >= kSampleRate * 0.45f) continue;
        Buffer tone = Oscillator(Wave::Sine, hz * partial.ratio, seconds * partial.ring);
        ApplyAttackDecay(tone, 0.002f, 2.5f);
        MixInto(buffer, tone, 0.0f, partial.level);
    }
    return Finish(std::move(name), std::move(buffer), peak);
}

}  // namespace engine::Synth
