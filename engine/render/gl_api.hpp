// The OpenGL entry points: libepoxy's on the desktop (an OpenGL 3.3 core context), the
// browser's WebGL 2 under Emscripten (OpenGL ES 3.0, to which every GL call and shader of
// the engine keeps). Header-only, so the bare-window benchmark can use it too.
#pragma once

#ifdef __EMSCRIPTEN__
#include <GLES3/gl3.h>
#else
#include <epoxy/gl.h>
#endif

namespace engine::GlApi {

#ifdef __EMSCRIPTEN__
// The context asked for: OpenGL ES 3.0 (WebGL 2).
inline constexpr bool kEs = true;
inline bool IsDesktop() { return false; }
// SDL only hands out a context WebGL 2 made, so any context it made will do.
inline bool ContextUsable() { return true; }
// WebGL antialiases through the context's own attributes; there is no switch.
inline void EnableMultisample() {}
#else
// The context asked for: OpenGL 3.3 core.
inline constexpr bool kEs = false;
inline bool IsDesktop() { return epoxy_is_desktop_gl(); }
inline bool ContextUsable() { return epoxy_is_desktop_gl() && epoxy_gl_version() >= 33; }
inline void EnableMultisample() { glEnable(GL_MULTISAMPLE); }
#endif

}  // namespace engine::GlApi
