// PanelToggle: shows and hides one panel of a screen, for buttons, which can
// name an operation but pass it nothing:
//   {"type": "PanelToggle", "Panel": "Canvas/Loadout/StagesPanel"}
//   {"target": "Canvas/Loadout/StagesBar/StagesBtn", "component": "PanelToggle", "operation": "Show"}
#pragma once

#include "engine/core/component.hpp"
#include "engine/core/ref.hpp"
#include "engine/core/scene_object.hpp"

class PanelToggle : public engine::Component {
public:
    engine::Ref<engine::SceneObject> Panel;

    void Show() { SetShown(true); }
    void Hide() { SetShown(false); }

    template <class B> static void Reflect(B& t) {
        t.Field("Panel", &PanelToggle::Panel);
        t.Operation("Show", &PanelToggle::Show);
        t.Operation("Hide", &PanelToggle::Hide);
    }

private:
    void SetShown(bool shown);
};
