// CoinPickup: a coin on the road. Touched by the runner it counts one coin of
// the run (with the coin icon flying from where it was), says "Coin", and then
// goes as every pickup goes: its sound, back to its pool.
#pragma once

#include "game/characters/pickable_object.hpp"

class CoinPickup : public Halvane::Scripts::PickableObjects::PickableObject {
public:
    void TriggerEnter(engine::SceneObject& other) override;

    template <class B> static void Reflect(B& t) { PickableObject::Reflect(t); }
};
