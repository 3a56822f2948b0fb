// Die: sits on a level's "Root" object that holds pooled copies. When the last
// copy is given back to its pool, the pool calls Destroy and the empty holder goes.
#pragma once

#include "engine/core/component.hpp"

class Die : public engine::Component {
public:
    // Destroys this component's scene object now, with anything still under it.
    void Destroy();

    template <class B> static void Reflect(B& t) { t.Operation("Destroy", &Die::Destroy); }
};
