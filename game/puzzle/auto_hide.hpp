// AutoHide: hides its object a fixed time after each activation.
#pragma once

#include <cstdint>

#include "engine/core/component.hpp"

class AutoHide : public engine::Component {
public:
    std::int32_t _delay = 0;  // whole seconds of scaled game time

    // Starts the countdown afresh; deactivating the object stops it.
    void OnEnable() override;

    template <class B> static void Reflect(B& t) { t.Field("_delay", &AutoHide::_delay); }

private:
    engine::Routine HideAfterDelay();
};
