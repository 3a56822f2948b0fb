// PulseOnEvent: a short swell of its object each time the named game event is
// triggered (the coin counter on "Coin"). A pulse cut short by the next one
// starts again from the object's own size, so quick coins never grow it.
#pragma once

#include <string>

#include <glm/glm.hpp>

#include "engine/tween/tween.hpp"
#include "game/framework/game_event.hpp"

class PulseOnEvent : public Halvane::Scripts::Tools::GameEventListener {
public:
    std::string EventName;
    float Scale = 1.3f;     // of its own size at the top of the swell
    float Seconds = 0.12f;  // up, and the same again down

    void Awake() override;
    void OnGameEvent(Halvane::Scripts::Managers::Helpers::GameEvent event) override;

    template <class B> static void Reflect(B& t) {
        t.Field("EventName", &PulseOnEvent::EventName);
        t.Field("Scale", &PulseOnEvent::Scale);
        t.Field("Seconds", &PulseOnEvent::Seconds);
    }

private:
    glm::vec3 _ownScale{1.0f};
    engine::Tween _pulse;
};
