// StageEntry: a cell of the stage-select screen as the game flow sees it. The
// cells themselves belong to the stages above the flow; the game manager only
// asks one to play its unlock (UnlockStage), so it knows them by this base.
#pragma once

#include "engine/core/component.hpp"

class StageEntry : public engine::Component {
public:
    // Plays the cell's unlock sequence.
    virtual void Unlock() = 0;
};
