// EmissionClock: when a particle system emits, in whole pieces. Each cycle starts
// with a burst and emits at a steady rate over its duration; the fraction of a piece
// the rate owes is carried from frame to frame, so no frame rate loses or gains any.
// A looping clock starts the next cycle (with its burst) where the last one ends; a
// clock that does not loop stops at the end of its one cycle.
#pragma once

#include <algorithm>

namespace engine {

class EmissionClock {
public:
    // What the clock follows; the owner's authored fields.
    struct Settings {
        float duration = 1.0f;  // seconds of one cycle
        bool loop = false;      // start the next cycle when one ends
        float rate = 0.0f;      // pieces per second over a cycle
        int burst = 0;          // pieces at the start of each cycle
    };

    bool Running() const { return _running; }

    // Starts a cycle unless one runs already; emit(burst) is called for its burst.
    template <class Emit> void Start(const Settings& settings, Emit&& emit) {
        if (_running) return;
        _running = true;
        _cycleTime = 0.0f;
        _rateCarry = 0.0f;
        emit(settings.burst);
    }
    void Stop() { _running = false; }

    // Advances by dt seconds; emit(count) is called for each batch due, in the order they fall.
    template <class Emit> void Advance(float dt, const Settings& settings, Emit&& emit) {
        float left = dt;
        while (left > 0.0f && _running) {
            const float cycle = settings.loop ? std::max(settings.duration, kShortestLoop) : settings.duration;
            const float step = std::min(left, std::max(cycle - _cycleTime, 0.0f));
            _rateCarry += std::max(settings.rate, 0.0f) * step;
            const int due = static_cast<int>(_rateCarry);
            _rateCarry -= static_cast<float>(due);
            emit(due);
            _cycleTime += step;
            left -= step;
            if (_cycleTime < cycle) break;
            if (!settings.loop) {
                _running = false;
            } else {
                _cycleTime = 0.0f;
                emit(settings.burst);
            }
        }
    }

private:
    // A looping cycle shorter than this would start cycles forever within one frame.
    static constexpr float kShortestLoop = 0.01f;

    bool _running = false;
    float _cycleTime = 0.0f;  // seconds into the current cycle
    float _rateCarry = 0.0f;  // fraction of a piece owed by the rate
};

}  // namespace engine
