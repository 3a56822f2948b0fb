#include "game/runner/pickup_pointer.hpp"

#include "game/flow/game_manager.hpp"

void PickupPointer::LateUpdate() {
    ClothTrigger* trigger = Trigger.Get();
    QuestPointer* pointer = Pointer.Get();
    if (!trigger || !pointer) return;
    // Only the run needs a way to the pickups: the start, fall and win screens show none.
    const GameManager* manager = GameManager::Instance.Get();
    if (!manager || !manager->IsGameInProgress()) return pointer->Hide();
    const glm::vec3 nearest = trigger->GetClosestClothPosition();
    if (trigger->Candidates().empty()) pointer->Hide();
    else pointer->Show(nearest);
}
