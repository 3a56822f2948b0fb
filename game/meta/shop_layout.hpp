// ShopLayout: the wardrobe's card and its preview stage placed for the window's
// shape. On a phone held upright the card fills the bottom of the screen and the
// dressed model stands above it, as the scene lays them out. In a window with room
// beside the card (a landscape one), the card stands in the bottom right corner,
// under the title, and the stage moves sideways so the model stands in the middle of the
// part left free: under the card it would be hidden. Kept right each frame while
// the wardrobe shows, so a window turned or resized follows at once.
//   {"type": "ShopLayout", "Card": "Canvas/Loadout/ShopPanel/Card", "Stage": "ShopPreview/Stage",
//    "Model": "ShopPreview/Stage/Model"}
#pragma once

#include <glm/glm.hpp>

#include "engine/core/component.hpp"
#include "engine/core/ref.hpp"
#include "engine/core/scene_object.hpp"
#include "engine/core/type_table.hpp"
#include "engine/ui/rect_transform.hpp"

class ShopLayout : public engine::Component {
public:
    engine::Ref<engine::RectTransform> Card;
    engine::Ref<engine::SceneObject> Stage;  // moved sideways in its own (the camera's) axes
    engine::Ref<engine::SceneObject> Model;  // the model on the stage, to centre
    float SideMargin = 24.0f;                // canvas units from the card to the right and bottom edges, side by side
    float FreeShare = 0.3f;                  // the share of the window's width that must stay free beside the card

    // Keeps the upright layout of the scene file.
    void Awake() override;
    void OnEnable() override { Place(); }
    void Update() override { Place(); }
    // Whether the card stands at the side now.
    bool SideBySide() const { return _sideBySide; }

    template <class B> static void Reflect(B& t) {
        t.Field("Card", &ShopLayout::Card);
        t.Field("Stage", &ShopLayout::Stage);
        t.Field("Model", &ShopLayout::Model);
        t.Field("SideMargin", &ShopLayout::SideMargin);
        t.Field("FreeShare", &ShopLayout::FreeShare);
        t.Rule([](const ShopLayout& l) -> engine::RuleBroken {
            if (!l.Card) return {"Card", "names no card"};
            return {};
        });
    }

private:
    void Place();
    // The stage's sideways shift, world units, that brings the model to the middle of the
    // window's part left of `freeWidth` pixels.
    float ShiftFor(float freeWidth) const;

    glm::vec2 _anchorMin{0.5f}, _anchorMax{0.5f}, _pivot{0.5f}, _position{0.0f};  // the upright layout
    glm::vec3 _stageAt{0.0f};
    bool _sideBySide = false;
};
