// WinChecker: every rope counts itself in when it is created and reports its
// cut; when the cuts reach the ropes it raises Won one second later (the game
// manager listens and switches to "Win").
#pragma once

#include "engine/core/component.hpp"
#include "engine/core/ref.hpp"
#include "engine/core/world_instance.hpp"
#include "engine/core/world_signal.hpp"

class WinChecker : public engine::Component {
public:
    // The win checker of the world in use (one per load of the main scene, or per level played alone).
    static inline engine::WorldInstance<WinChecker> instance;
    // Raised in the checker's world one second after the last rope is cut.
    static inline engine::WorldSignal<> Won;

    bool turnAround = false;  // every tapped scissor makes a quarter turn at the end of its slide
    int ropeCount = 0;
    int cutCount = 0;

    int ExecutionOrder() const override { return -2000; }
    void Awake() override { instance = this; }

    void Add() { ++ropeCount; }
    void IncreaseCutCount();
    engine::Routine WinAsync();

    template <class B> static void Reflect(B& t) {
        t.Field("turnAround", &WinChecker::turnAround);
        t.Field("ropeCount", &WinChecker::ropeCount);
        t.Field("cutCount", &WinChecker::cutCount);
    }
};
