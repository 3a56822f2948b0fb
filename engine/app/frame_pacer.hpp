// FramePacer: keeps the window's loop from running faster than the target
// frame rate, whether or not the display gives us vsync (Xvfb and many
// laptops do not, and a 144 Hz monitor would run a 60 fps game too fast).
// Frames are given slots one period apart; a frame that ends early waits for
// the next slot, and a frame that ends late starts the schedule again from
// now instead of rushing through quick frames to catch up. The schedule
// starts when the first frame ends.
#pragma once

namespace engine {

class FramePacer {
public:
    // Seconds to wait after a frame that ended at `now` (seconds on a steady
    // clock) before the next one starts, so frames start at most once every
    // `period` seconds; a period of 0 or less never waits.
    double WaitAfterFrame(double now, double period);
    // Forgets the schedule (the next frame starts a new one).
    void Reset() { _next = -1.0; }
    // The start of the next frame's slot, seconds on the caller's clock; negative before the first frame.
    double NextSlot() const { return _next; }

    // The frame period for a target frame rate (frames per second); 0 for <= 0 (unlimited).
    static double PeriodFor(int targetFrameRate);

private:
    double _next = -1.0;
};

}  // namespace engine
