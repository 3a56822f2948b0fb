#include "engine/app/frame_pacer.hpp"

namespace engine {

double FramePacer::WaitAfterFrame(double now, double period) {
    if (period <= 0.0) {
        Reset();
        return 0.0;
    }
    if (_next < 0.0) _next = now;  // the first frame starts the schedule
    _next += period;
    // A slow frame (a scene load, the window being dragged) must not be followed
    // by a burst of unpaced frames: the game would visibly fast-forward.
    if (_next < now) _next = now;
    return _next - now;
}

double FramePacer::PeriodFor(int targetFrameRate) {
    return targetFrameRate > 0 ? 1.0 / static_cast<double>(targetFrameRate) : 0.0;
}

}  // namespace engine
