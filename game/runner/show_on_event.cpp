/*
 * Restarts an object's showing on a matching event and hides it by a numbered delayed call.
 */
#include "game/runner/show_on_event.hpp"

void ShowOnEvent::OnGameEvent(Halvane::Scripts::Managers::Helpers::GameEvent event) {
    engine::SceneObject* shown = Shown.Get();
    if (event.EventName != EventName || !shown) return;
    shown->SetActive(false);
    shown->SetActive(true);
    if (Seconds <= 0.0f) return;
    const int show = ++_shows;
    // With Seconds 2 and events at 0 and 1.5, the first call finds _shows at 2 and returns; the
    // second hides at 3.5.
    Invoke([this, show] {
        if (show != _shows) return;  // shown again since: that show hides itself
        if (engine::SceneObject* object = Shown.Get()) object->SetActive(false);
    }, Seconds);
}
