#include "engine/platform/browser.hpp"

#include <memory>
#include <utility>

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

namespace engine::Browser {

#ifdef __EMSCRIPTEN__

namespace {

struct Frames {
    std::function<bool()> frame;
    std::function<void()> done;
};

// The browser calls this once per animation frame, until the frames end.
void OnAnimationFrame(void* arg) {
    auto* frames = static_cast<Frames*>(arg);
    if (frames->frame()) return;
    emscripten_cancel_main_loop();
    std::unique_ptr<Frames> owned(frames);
    owned->done();
}

}  // namespace

bool InPage() { return EM_ASM_INT({ return typeof window == "object" && typeof document == "object" ? 1 : 0; }) != 0; }

void RunFrames(std::function<bool()> frame, std::function<void()> done) {
    // Under Node.js nothing waits for the frames: a headless run plays them back to back,
    // as on the desktop.
    if (!InPage()) {
        while (frame()) {
        }
        done();
        return;
    }
    auto* frames = new Frames{std::move(frame), std::move(done)};
    // 0 frames a second: the browser's own animation rate. No simulated endless loop: this
    // returns, and the program's main with it, while the page keeps the runtime alive.
    emscripten_set_main_loop_arg(OnAnimationFrame, frames, 0, 0);
}

bool TraceAsked() {
    return EM_ASM_INT({
        return typeof location == "object" && new URLSearchParams(location.search).has("trace") ? 1 : 0;
    }) != 0;
}

#else

void RunFrames(std::function<bool()> frame, std::function<void()> done) {
    while (frame()) {
    }
    done();
}

bool TraceAsked() { return false; }

bool InPage() { return false; }

#endif

}  // namespace engine::Browser
