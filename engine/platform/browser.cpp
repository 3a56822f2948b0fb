#include "engine/platform/browser.hpp"

#include <algorithm>
#include <deque>
#include <iterator>
#include <memory>
#include <utility>

#ifdef __EMSCRIPTEN__
#include <emscripten.h>

// Mounts the data folder on IndexedDB and reads it from there, then calls BobbinSavesLoaded;
// sets up the page's side of everything else in this file. Without IndexedDB (Node.js) the
// folder stays in memory and the run starts at once.
// clang-format off
EM_JS(void, BrowserStart, (const char* folderName), {
  const folder = UTF8ToString(folderName);
  const page = typeof window !== "undefined" && typeof document !== "undefined";
  const typed = (value, kind) => {
    stringToUTF8(value, _BobbinTypedBuffer(), 1024);
    _BobbinTyped(kind);
  };

  // Saves: one write back to IndexedDB at a time; saves meanwhile make one more after it.
  let writing = false, again = false;
  const keep = () => {
    if (!Module.bobbinSavesMounted) return;
    if (writing) { again = true; return; }
    writing = true;
    FS.syncfs(false, (error) => {
      writing = false;
      if (error) console.error("The saves could not be kept in the browser's storage: " + error);
      if (again) { again = false; keep(); }
    });
  };
  Module.bobbinKeepSaves = keep;
  Module.bobbinSavesWriting = () => writing || again;

  if (page) {
    // Hidden (another tab, the home screen) or left (a reload, the tab closed): the game
    // pauses, which saves, and the saves go to IndexedDB at once.
    const hide = (hidden) => { _BobbinPageHidden(hidden ? 1 : 0); keep(); };
    document.addEventListener("visibilitychange", () => hide(document.visibilityState === "hidden"));
    window.addEventListener("pagehide", () => hide(true));
    window.addEventListener("pageshow", (event) => { if (event.persisted) hide(false); });

    // The back gesture (and the browser's back button) is the game's Escape. An entry of
    // the page's own in the history takes the step back; the browser skips entries made
    // without a touch, so it is made again at the next touch or key.
    let armed = false;
    const arm = () => {
      if (armed) return;
      armed = true;
      history.pushState({ bobbin: true }, "");
    };
    ["pointerdown", "touchstart", "keydown"].forEach((name) => document.addEventListener(name, arm, true));
    window.addEventListener("popstate", () => {
      armed = false;
      typed("escape", 1);
    });

    // The phone's keyboard comes up for a focused text element only: this one, out of
    // sight, has the focus while a text field of the game has it. Keys it is pressed
    // with go on to SDL as keys; what it is typed into comes to the game as text.
    const keyboard = document.createElement("input");
    keyboard.type = "text";
    keyboard.id = "bobbin-keyboard";
    const attributes = { autocomplete: "off", autocapitalize: "off", autocorrect: "off", spellcheck: "false",
                         enterkeyhint: "enter", "aria-hidden": "true" };
    Object.keys(attributes).forEach((name) => keyboard.setAttribute(name, attributes[name]));
    // 16 px: a smaller font makes a phone zoom the page when the field is focused.
    keyboard.style.cssText = "position:fixed;left:0;top:0;width:1px;height:1px;opacity:0;border:0;padding:0;" +
                             "font-size:16px;pointer-events:none;caret-color:transparent";
    // Something before the caret, so that the phone's keyboard has a character to delete.
    const kKept = "\u00a0";
    keyboard.value = kKept;
    document.body.appendChild(keyboard);
    keyboard.addEventListener("keypress", (event) => event.stopPropagation());  // the text comes as input
    keyboard.addEventListener("input", (event) => {
      if (event.isComposing) return;
      if (event.inputType && event.inputType.startsWith("delete")) typed("backspace", 1);
      else if (event.inputType === "insertLineBreak") typed("return", 1);
      else if (event.data) typed(event.data, 0);
      keyboard.value = kKept;
    });
    keyboard.addEventListener("compositionend", (event) => {
      if (event.data) typed(event.data, 0);
      keyboard.value = kKept;
    });
    let wanted = false;
    const focusKeyboard = () => {
      if (!wanted || document.activeElement === keyboard) return;
      keyboard.value = kKept;
      keyboard.focus({ preventScroll: true });
    };
    Module.bobbinShowKeyboard = (shown) => {
      wanted = shown;
      if (shown) focusKeyboard();
      else if (document.activeElement === keyboard) {
        keyboard.blur();
        if (Module.canvas) Module.canvas.focus({ preventScroll: true });
      }
    };
    // Some phones (iOS) bring up the keyboard only for a focus given while a touch is
    // handled, not from a frame: the field took the focus as the finger came down, so it
    // is given again as the finger lifts.
    ["touchend", "mouseup"].forEach((name) => document.addEventListener(name, focusKeyboard, true));

    // Where an object is seen on the canvas, in the page's CSS pixels, and where it is in
    // the world (for the browser tests).
    Module.bobbinPlaceOf = (name) => {
      stringToUTF8(String(name), _BobbinPlaceName(), 256);
      const at = _BobbinPlaceOf() >> 2;
      if (!HEAPF32[at]) return null;
      const canvas = Module.canvas, box = canvas.getBoundingClientRect();
      return { x: box.left + HEAPF32[at + 1] / canvas.width * box.width,
               y: box.top + (1 - HEAPF32[at + 2] / canvas.height) * box.height,
               world: { x: HEAPF32[at + 3], y: HEAPF32[at + 4], z: HEAPF32[at + 5] } };
    };
  }

  if (typeof indexedDB === "undefined" || typeof IDBFS === "undefined") {
    _BobbinSavesLoaded();
    return;
  }
  FS.mkdirTree(folder);
  FS.mount(IDBFS, {}, folder);
  FS.syncfs(true, (error) => {
    if (error) console.error("The saves could not be read from the browser's storage: " + error);
    Module.bobbinSavesMounted = true;
    _BobbinSavesLoaded();
  });
});

EM_JS(void, BrowserKeepSaves, (), { if (Module.bobbinKeepSaves) Module.bobbinKeepSaves(); });

EM_JS(void, BrowserVibrate, (int milliseconds), {
  if (typeof navigator !== "undefined" && navigator.vibrate) navigator.vibrate(milliseconds);
});

EM_JS(void, BrowserShowKeyboard, (int shown), {
  if (Module.bobbinShowKeyboard) Module.bobbinShowKeyboard(shown !== 0);
});
// clang-format on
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

std::function<void()> g_savesLoaded;
std::function<void(bool)> g_pageHidden;
std::function<std::optional<Place>(const std::string&)> g_placeFinder;
std::deque<Typed> g_typed;
char g_typedBuffer[1024];
char g_placeName[256];
float g_place[6];  // found (0 or 1), the screen's x and y, the world's x, y and z

}  // namespace

// What the JavaScript above calls.
extern "C" {

EMSCRIPTEN_KEEPALIVE void BobbinSavesLoaded() {
    if (!g_savesLoaded) return;
    std::function<void()> then = std::move(g_savesLoaded);
    g_savesLoaded = nullptr;
    then();
}

EMSCRIPTEN_KEEPALIVE void BobbinPageHidden(int hidden) {
    if (g_pageHidden) g_pageHidden(hidden != 0);
}

EMSCRIPTEN_KEEPALIVE char* BobbinTypedBuffer() { return g_typedBuffer; }

// kind 0: the buffer holds typed text, 1: the name of a key pressed.
EMSCRIPTEN_KEEPALIVE void BobbinTyped(int kind) {
    g_typedBuffer[sizeof g_typedBuffer - 1] = '\0';
    if (kind == 0) g_typed.push_back({g_typedBuffer, {}});
    else g_typed.push_back({{}, g_typedBuffer});
}

EMSCRIPTEN_KEEPALIVE char* BobbinPlaceName() { return g_placeName; }

EMSCRIPTEN_KEEPALIVE float* BobbinPlaceOf() {
    g_placeName[sizeof g_placeName - 1] = '\0';
    const std::optional<Place> place = g_placeFinder ? g_placeFinder(g_placeName) : std::nullopt;
    const Place at = place.value_or(Place{});
    const float values[6] = {place ? 1.0f : 0.0f, at.screen.x, at.screen.y, at.world.x, at.world.y, at.world.z};
    std::copy(std::begin(values), std::end(values), g_place);
    return g_place;
}

}  // extern "C"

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
        return typeof location !== "undefined" && new URLSearchParams(location.search).has("trace") ? 1 : 0;
    }) != 0;
}

void LoadSaves(const std::filesystem::path& folder, std::function<void()> then) {
    g_savesLoaded = std::move(then);
    BrowserStart(folder.string().c_str());
}

void KeepSaves() { BrowserKeepSaves(); }

void OnPageHidden(std::function<void(bool hidden)> handler) { g_pageHidden = std::move(handler); }

void Vibrate(int milliseconds) { BrowserVibrate(milliseconds); }

void ShowKeyboard(bool shown) { BrowserShowKeyboard(shown ? 1 : 0); }

std::vector<Typed> TakeTyped() {
    // A text field takes one press of a key a frame (a phone's backspace held down deletes
    // many characters quickly), and a frame's text before its key: so a frame gets one key,
    // or the text up to the next key; the rest waits for the frames after it.
    std::vector<Typed> typed;
    if (!g_typed.empty() && !g_typed.front().key.empty()) {
        typed.push_back(std::move(g_typed.front()));
        g_typed.pop_front();
        return typed;
    }
    while (!g_typed.empty() && g_typed.front().key.empty()) {
        typed.push_back(std::move(g_typed.front()));
        g_typed.pop_front();
    }
    return typed;
}

void OnPlaceAsked(std::function<std::optional<Place>(const std::string& name)> finder) {
    g_placeFinder = std::move(finder);
}

#else

void RunFrames(std::function<bool()> frame, std::function<void()> done) {
    while (frame()) {
    }
    done();
}

bool TraceAsked() { return false; }

void LoadSaves(const std::filesystem::path&, std::function<void()> then) { then(); }

void KeepSaves() {}

void OnPageHidden(std::function<void(bool hidden)>) {}

void Vibrate(int) {}

void ShowKeyboard(bool) {}

std::vector<Typed> TakeTyped() { return {}; }

void OnPlaceAsked(std::function<std::optional<Place>(const std::string& name)>) {}

bool InPage() { return false; }

#endif

}  // namespace engine::Browser
