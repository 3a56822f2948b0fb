/*
 * Each enable starts a routine that waits, then deactivates the object.
 */
#include "game/puzzle/auto_hide.hpp"

#include "engine/core/scene_object.hpp"

void AutoHide::OnEnable() { StartRoutine(HideAfterDelay()); }

engine::Routine AutoHide::HideAfterDelay() {
    co_await engine::Wait{static_cast<float>(_delay)};
    Object()->SetActive(false);
}
