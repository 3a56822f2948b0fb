// ShopScreen: the start screen's way into the wardrobe and back. Open shows the
// wardrobe's panel and its preview stage (the dressed model, a 3D object of the
// scene) and has the shop evaluate its items; it opens on the new-items page
// the first time after a level that opened items, else on the tab shown last.
// The start screen's own controls named in Covered are hidden while the wardrobe
// shows (the preview needs the screen behind the panel clear); Close hides the
// wardrobe and shows again those of them that were shown.
//   {"type": "ShopScreen", "Panel": "Canvas/Loadout/ShopPanel", "Preview": "ShopPreview/Stage",
//    "Covered": ["Canvas/Loadout/RunBar", "Canvas/Loadout/LevelZone"]}
#pragma once

#include <vector>

#include "engine/core/component.hpp"
#include "engine/core/ref.hpp"
#include "engine/core/scene_object.hpp"
#include "engine/core/type_table.hpp"

class ShopScreen : public engine::Component {
public:
    engine::Ref<engine::SceneObject> Panel;
    engine::Ref<engine::SceneObject> Preview;
    std::vector<engine::Ref<engine::SceneObject>> Covered;

    void Open();
    void Close();

    template <class B> static void Reflect(B& t) {
        t.Field("Panel", &ShopScreen::Panel);
        t.Field("Preview", &ShopScreen::Preview);
        t.Field("Covered", &ShopScreen::Covered);
        t.Rule([](const ShopScreen& s) -> engine::RuleBroken {
            if (!s.Panel) return {"Panel", "names no panel"};
            return {};
        });
        t.Operation("Open", &ShopScreen::Open);
        t.Operation("Close", &ShopScreen::Close);
    }

private:
    std::vector<engine::Ref<engine::SceneObject>> _hidden;  // what Open hid
};
