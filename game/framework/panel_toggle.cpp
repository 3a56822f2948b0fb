/*
 * Switches the referenced panel on or off, or logs an error when none is set.
 */
#include "game/framework/panel_toggle.hpp"

#include "engine/core/log.hpp"

void PanelToggle::SetShown(bool shown) {
    if (!Panel) {
        engine::Log::Error("PanelToggle on " + Object()->Name() + " has no panel to " + (shown ? "show" : "hide"));
        return;
    }
    Panel->SetActive(shown);
}
