/*
 * Gives each press of the back key one effect, the first that applies: release the focused text
 * field, click a listed button, quit when Home is showing, or reload the main scene. Every branch
 * returns, so a press never does two of these.
 */
#include "game/flow/back_key.hpp"

#include "engine/core/log.hpp"
#include "engine/core/world.hpp"
#include "engine/input/input.hpp"
#include "engine/ui/event_system.hpp"
#include "engine/ui/input_field.hpp"

void BackKey::Update() {
    if (engine::Input::GetKeyDown(kKey)) Back();
}

void BackKey::Back() {
    engine::World& world = GetWorld();
    if (engine::EventSystem* events = world.GetSystem<engine::EventSystem>()) {
        if (engine::InputField* field = events->FocusedField()) {
            field->DeactivateInputField();
            engine::Log::Trace("back: the text field lets the keyboard go");
            return;
        }
    }
    // List order is priority: the first button that accepts the pointer wins, and empty references
    // are skipped.
    for (const engine::Ref<engine::Button>& ref : Buttons) {
        engine::Button* button = ref.Get();
        if (!button || !button->AcceptsPointer()) continue;
        engine::Log::Trace("back: " + button->Object()->Name());
        button->Click();
        return;
    }
    if (Home && Home->ActiveInHierarchy()) {
        engine::Log::Trace("back: quit from the start screen");
        world.RequestQuit();
        return;
    }
    engine::Log::Trace("back: to the start screen");
    world.ReloadMainScene();
}
