#include "engine/platform/screen.hpp"

namespace engine::Screen {

namespace {
// A phone in portrait: the default window, and the size of headless runs.
int g_width = 540;
int g_height = 960;
float g_dpi = 1.0f;
}  // namespace

int Width() { return g_width; }
int Height() { return g_height; }
float Aspect() { return g_height > 0 ? static_cast<float>(g_width) / static_cast<float>(g_height) : 1.0f; }
void SetSize(int width, int height) {
    g_width = width > 0 ? width : 1;
    g_height = height > 0 ? height : 1;
}
float DpiScale() { return g_dpi; }
void SetDpiScale(float scale) { g_dpi = scale > 0 ? scale : 1.0f; }

}  // namespace engine::Screen
