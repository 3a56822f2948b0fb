// The screen the game draws to: drawable size in pixels (origin bottom-left for
// pointer positions), and the DPI scale of the display.
#pragma once

namespace engine::Screen {

int Width();   // pixels
int Height();  // pixels
float Aspect();  // width / height
void SetSize(int width, int height);
float DpiScale();  // drawable pixels per window point (2 on a HiDPI display)
void SetDpiScale(float scale);

}  // namespace engine::Screen
