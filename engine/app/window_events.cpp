/*
 * Stateless conversions, so a result depends on nothing but the arguments; both coordinate
 * functions flip y, because the window measures down from the top and the screen up from the
 * bottom.
 */
#include "engine/app/window_events.hpp"

#include <SDL.h>

namespace engine::WindowEvents {

std::string KeyName(int sdlKeycode) {
    // SDL gives letter and digit keys their ASCII codes, so the code itself is the one-character
    // name.
    if (sdlKeycode >= SDLK_a && sdlKeycode <= SDLK_z) return std::string(1, static_cast<char>(sdlKeycode));
    if (sdlKeycode >= SDLK_0 && sdlKeycode <= SDLK_9) return std::string(1, static_cast<char>(sdlKeycode));
    if (sdlKeycode >= SDLK_F1 && sdlKeycode <= SDLK_F12) return "f" + std::to_string(sdlKeycode - SDLK_F1 + 1);
    switch (sdlKeycode) {
        case SDLK_LEFT: return "left";
        case SDLK_RIGHT: return "right";
        case SDLK_UP: return "up";
        case SDLK_DOWN: return "down";
        case SDLK_SPACE: return "space";
        case SDLK_ESCAPE: return "escape";
        case SDLK_RETURN:
        case SDLK_KP_ENTER: return "return";
        case SDLK_BACKSPACE: return "backspace";
        case SDLK_TAB: return "tab";
        case SDLK_DELETE: return "delete";
        case SDLK_HOME: return "home";
        case SDLK_END: return "end";
        default: return {};
    }
}

glm::vec2 WindowPointToScreen(glm::vec2 point, glm::ivec2 windowSize, glm::ivec2 drawableSize) {
    // A window size of zero is raised to one, so the division below stays defined.
    const glm::vec2 window = glm::max(glm::vec2(windowSize), glm::vec2(1.0f));
    const glm::vec2 scale = glm::vec2(drawableSize) / window;
    // With a 400x800 window drawn at 800x1600, the point (100, 200) becomes (200, 1200).
    return {point.x * scale.x, (window.y - point.y) * scale.y};
}

glm::vec2 TouchPointToScreen(glm::vec2 normalized, glm::ivec2 drawableSize) {
    const glm::vec2 size(drawableSize);
    return {normalized.x * size.x, (1.0f - normalized.y) * size.y};
}

}  // namespace engine::WindowEvents
