// A world with input, an event system and a portrait canvas, for the interface tests.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "engine/core/world.hpp"
#include "engine/input/input.hpp"
#include "engine/platform/screen.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/event_system.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/ui_components.hpp"
#include "tests/support/scoped_state.hpp"
#include "tests/support/test_world.hpp"

namespace ui_testing {

// Tests derive from this to get a world on a 540 x 960 screen, build elements in it and drive it
// with a pointer. The members depend on their order: the screen is set first, then the world is
// built, and input and events are references obtained from that world. Each pointer helper queues
// one event and then steps one frame, so its effects can be checked as soon as it returns.
class UiTest : public ::testing::Test {
protected:
    UiTest() { engine::RegisterUiComponents(); }

    // A root canvas at the default reference resolution: on 540 x 960 one canvas unit is half a pixel.
    engine::Canvas* MakeCanvas(const std::string& name = "Canvas", int sortingOrder = 0) {
        engine::SceneObject* object = engine::CreateUiObject(world, name);
        auto* canvas = object->AddComponent<engine::Canvas>();
        canvas->sortingOrder = sortingOrder;
        // Laid out at once, so a test can place children without stepping a frame first.
        canvas->UpdateLayout();
        return canvas;
    }

    // An element centred on its anchor point by default.
    engine::RectTransform& Element(const std::string& name, engine::Transform& parent, glm::vec2 size,
                                   glm::vec2 position = {0, 0}, glm::vec2 anchorMin = {0.5f, 0.5f},
                                   glm::vec2 anchorMax = {0.5f, 0.5f}, glm::vec2 pivot = {0.5f, 0.5f}) {
        engine::SceneObject* object = engine::CreateUiObject(world, name, &parent);
        // The cast is unchecked and relies on CreateUiObject giving the object a RectTransform.
        auto& rect = static_cast<engine::RectTransform&>(object->GetTransform());
        rect.anchorMin = anchorMin;
        rect.anchorMax = anchorMax;
        rect.pivot = pivot;
        rect.anchoredPosition = position;
        rect.sizeDelta = size;
        // Comes after all five fields are set, so the rectangle is computed from the complete
        // placement.
        rect.ForceUpdate();
        return rect;
    }

    // The object must have a RectTransform; a plain Transform would make this cast undefined
    // behaviour.
    static engine::RectTransform& RectOf(engine::SceneObject* object) {
        return static_cast<engine::RectTransform&>(object->GetTransform());
    }
    static engine::RectTransform& RectOf(engine::Component* component) { return RectOf(component->Object()); }

    void Frame() { world.Step(1.0f / 60.0f); }
    void Press(glm::vec2 at) {
        input.QueuePointerPress(at);
        Frame();
    }
    void MoveTo(glm::vec2 at) {
        input.QueuePointerMove(at);
        Frame();
    }
    void Release(glm::vec2 at) {
        input.QueuePointerRelease(at);
        Frame();
    }
    // Takes two frames, so press and release are never handled in the same step.
    void Tap(glm::vec2 at) {
        Press(at);
        Release(at);
    }

    testing_support::ScopedScreen screen{540, 960, 1.0f};
    engine::World world;
    // Needs the world above it to be constructed already.
    engine::Input& input = engine::Input::Of(testing_support::SetUpTestWorld(world));
    engine::EventSystem& events = engine::EventSystem::Of(world);
};

}  // namespace ui_testing
