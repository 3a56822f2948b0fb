// ShowOnEvent: shows an object (confetti, a splash) each time the named game
// event is triggered, and hides it again after a while. The object is hidden
// first when it is already showing, so effects that play on activation restart.
#pragma once

#include <string>

#include "engine/core/ref.hpp"
#include "engine/core/scene_object.hpp"
#include "game/framework/game_event.hpp"

class ShowOnEvent : public Halvane::Scripts::Tools::GameEventListener {
public:
    std::string EventName;
    engine::Ref<engine::SceneObject> Shown;
    float Seconds = 2.0f;  // how long it shows; 0 or less: until hidden by someone else

    void OnGameEvent(Halvane::Scripts::Managers::Helpers::GameEvent event) override;

    template <class B> static void Reflect(B& t) {
        t.Field("EventName", &ShowOnEvent::EventName);
        t.Field("Shown", &ShowOnEvent::Shown);
        t.Field("Seconds", &ShowOnEvent::Seconds);
    }

private:
    int _shows = 0;  // tells a later show from the one a pending hide belongs to
};
