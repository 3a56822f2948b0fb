// BounceBorn: pops its object in from zero scale before its first frame, after
// a short random wait, so a level's props do not all appear at once.
#pragma once

#include "engine/core/component.hpp"

class BounceBorn : public engine::Component {
public:
    // Grows from zero to the authored scale over 0.1 s after a random wait of 0.075 s to 0.3 s.
    void Start() override;
};
