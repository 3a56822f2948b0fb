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

void RunFrames(std::function<bool()> frame, std::function<void()> done) {
    auto* frames = new Frames{std::move(frame), std::move(done)};
    // 0 frames a second: the browser's own animation rate. No simulated endless loop: this
    // returns, and the program's main with it, while the page keeps the runtime alive.
    emscripten_set_main_loop_arg(OnAnimationFrame, frames, 0, 0);
}

bool TraceAsked() {
    return EM_ASM_INT({ return new URLSearchParams(location.search).has("trace") ? 1 : 0; }) != 0;
}

#else

void RunFrames(std::function<bool()> frame, std::function<void()> done) {
    while (frame()) {
    }
    done();
}

bool TraceAsked() { return false; }

#endif

}  // namespace engine::Browser
