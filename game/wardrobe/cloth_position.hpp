// ClothPosition: marks where a stage places a pickup, and which: a pickup of
// RequiredBodyPart, with RequiredClothId in its Id when that is not empty. The
// stage reads it; it does nothing itself.
#pragma once

#include <string>

#include "engine/core/component.hpp"
#include "game/wardrobe/body_part.hpp"

class ClothPosition : public engine::Component {
public:
    BodyPart RequiredBodyPart = BodyPart::Hat;
    std::string RequiredClothId;

    template <class B> static void Reflect(B& t) {
        t.Field("RequiredBodyPart", &ClothPosition::RequiredBodyPart);
        t.Field("RequiredClothId", &ClothPosition::RequiredClothId);
    }
};
