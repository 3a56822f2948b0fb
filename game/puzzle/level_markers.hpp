// Marker components: they carry no behaviour and tell a level's objects apart
// by type (the finish line, score planes, bombs, thorns and the progress bar).
#pragma once

#include "engine/core/component.hpp"
#include "engine/physics/contact_listener.hpp"

namespace engine {
class Collider;
}

// The level's finish line; it hears colliders cross it and does nothing with them.
class FinishLine : public engine::Component, public engine::ContactListener {
public:
    // Ignores whatever enters; other pieces find the line by type.
    void OnTriggerEnter(engine::Collider& /*other*/) override {}
};

// A plane that marks a scoring zone.
class ScorePlane : public engine::Component {};

// Marks a bomb.
class Bomb : public engine::Component {};

// Marks a thorn.
class Thorn : public engine::Component {};

// Marks the level's progress bar.
class ProgressBar : public engine::Component {};
