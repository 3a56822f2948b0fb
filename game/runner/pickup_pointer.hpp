// PickupPointer: while the run is on, the quest pointer on the runner's screen
// marks the nearest pickup the runner still wants (the cloth trigger's answer);
// it hides when there is none, and on the start, fall and win screens.
#pragma once

#include "engine/core/component.hpp"
#include "engine/core/ref.hpp"
#include "game/framework/quest_pointer.hpp"
#include "game/wardrobe/cloth_trigger.hpp"

class PickupPointer : public engine::Component {
public:
    engine::Ref<ClothTrigger> Trigger;
    engine::Ref<QuestPointer> Pointer;

    // Before the pointer places its marker for this frame.
    int ExecutionOrder() const override { return -100; }
    void LateUpdate() override;

    template <class B> static void Reflect(B& t) {
        t.Field("Trigger", &PickupPointer::Trigger);
        t.Field("Pointer", &PickupPointer::Pointer);
    }
};
