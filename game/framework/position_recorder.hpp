// PositionRecorder: a rolling history of its own world positions, newest first,
// at most 200; the runner's ribbon trail is drawn from it.
#pragma once

#include <vector>

#include <glm/glm.hpp>

#include "engine/core/component.hpp"

class PositionRecorder : public engine::Component {
public:
    int Multiplier = 5;  // scene data that nothing reads yet

    // The history itself, newest first.
    const std::vector<glm::vec3>& PositionHistory() const { return _positionHistory; }

    // Starts an empty history at every activation.
    void OnEnable() override;
    void Update() override;

    template <class B> static void Reflect(B& t) { t.Field("Multiplier", &PositionRecorder::Multiplier); }

private:
    std::vector<glm::vec3> _positionHistory;
    int _maxHistory = 200;
};
