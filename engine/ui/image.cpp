/*
 * Works out the area a sprite covers in the element's local space, shrinking it first for aspect
 * and then for fill.
 */
#include "engine/ui/image.hpp"

#include <algorithm>

#include "engine/ui/rect_transform.hpp"

namespace engine {

UiRect Image::DrawRect(glm::vec2 spriteSize) const {
    RectTransform* rect = GetRectTransform();
    if (!rect) return {};
    UiRect area = rect->LocalRect();
    if (preserveAspect && spriteSize.x > 0.0f && spriteSize.y > 0.0f && area.size.x > 0.0f && area.size.y > 0.0f) {
        const float spriteAspect = spriteSize.x / spriteSize.y;
        glm::vec2 fitted = area.size;
        // A square sprite in a 200 by 100 area fits to 100 by 100, and min.x moves right by 50.
        if (area.size.x / area.size.y > spriteAspect) fitted.x = area.size.y * spriteAspect;
        else fitted.y = area.size.x / spriteAspect;
        area.min += (area.size - fitted) * 0.5f;
        area.size = fitted;
    }
    if (type == ImageType::Filled) area.size.x *= std::clamp(fillAmount, 0.0f, 1.0f);
    return area;
}

}  // namespace engine
