// Image: a sprite (or a plain colour when it has none) stretched over its
// rectangle. Sliced images keep their sprite's borders unstretched; filled
// images show only the left part of the sprite, fillAmount of its width, as
// progress bars do. What it draws is worked out here; the renderer draws it.
#pragma once

#include <string>

#include "engine/ui/graphic.hpp"
#include "engine/ui/ui_rect.hpp"

namespace engine {

enum class ImageType { Simple, Sliced, Filled };

class Image : public Graphic {
public:
    std::string sprite;            // sprite name; empty draws a plain rectangle of the colour
    bool preserveAspect = false;   // fit the sprite inside the rectangle without stretching it
    ImageType type = ImageType::Simple;  // "imageType" in scene files
    float fillAmount = 1.0f;       // 0..1, the part shown by a filled image

    void SetSprite(std::string name) { sprite = std::move(name); }
    // The area the sprite covers, in the rectangle's local space (pivot at the origin), for a
    // sprite of this size (pixels): the whole rectangle, or the largest centred area of the
    // sprite's aspect when preserveAspect is on; a filled image keeps its left fillAmount part.
    UiRect DrawRect(glm::vec2 spriteSize) const;

    template <class B> static void Reflect(B& t) {
        t.Field("sprite", &Image::sprite);
        t.Field("color", &Image::color);
        t.Field("raycastTarget", &Image::raycastTarget);
        t.Field("preserveAspect", &Image::preserveAspect);
        t.Field("imageType", &Image::type);  // "type" names the component itself in scene files
        t.Field("fillAmount", &Image::fillAmount);
    }
};

}  // namespace engine
