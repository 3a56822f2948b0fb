// BackKey: what the phone's back button (Escape on a desktop, the back gesture in a
// browser) means on a screen. A press, in this order:
//   1. while a text field has the keyboard, ends that edit and nothing else: a player
//      typing a message never leaves the form, let alone the game, by it;
//   2. otherwise presses the first of `Buttons` that is shown (active in the hierarchy
//      and interactable): list the close buttons of the panels topmost first, then a
//      screen's own way back, so the key does exactly what the visible button does;
//   3. otherwise, on the start screen (`Home` shown), saves and quits, as a phone's back
//      button closes an app from its first screen;
//   4. otherwise reloads the main scene, which is a step back to its start screen.
// Scene data:
//   {"type": "BackKey", "Buttons": ["Canvas/Daily/Panel/CloseDaily:Button", ...],
//    "Home": "Canvas/Loadout"}
#pragma once

#include <vector>

#include "engine/core/component.hpp"
#include "engine/core/ref.hpp"
#include "engine/core/scene_object.hpp"
#include "engine/ui/button.hpp"

class BackKey : public engine::Component {
public:
    static constexpr const char* kKey = "escape";

    std::vector<engine::Ref<engine::Button>> Buttons;  // tried topmost first
    engine::Ref<engine::SceneObject> Home;             // the start screen; none: the key never quits

    void Update() override;
    // Does what one press of the back button does now (see the top of this file).
    void Back();

    template <class B> static void Reflect(B& t) {
        t.Field("Buttons", &BackKey::Buttons);
        t.Field("Home", &BackKey::Home);
        t.Operation("Back", &BackKey::Back);
    }
};
