#include "game/runner/pickup_pointer.hpp"

void PickupPointer::LateUpdate() {
    ClothTrigger* trigger = Trigger.Get();
    QuestPointer* pointer = Pointer.Get();
    if (!trigger || !pointer) return;
    const glm::vec3 nearest = trigger->GetClosestClothPosition();
    if (trigger->Candidates().empty()) pointer->Hide();
    else pointer->Show(nearest);
}
