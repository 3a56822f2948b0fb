/*
 * Copies the newest recorded positions, shifted by Offset, into the trail.
 */
#include "game/runner/recorder_trail.hpp"

#include <algorithm>

void RecorderTrail::LateUpdate() {
    const PositionRecorder* recorder = Recorder.Get();
    engine::RibbonTrail* trail = Trail.Get();
    if (!recorder || !trail) return;
    const std::vector<glm::vec3>& history = recorder->PositionHistory();
    // Raising a negative maxPoints to 0 before the cast keeps it from becoming a huge count.
    const std::size_t count = std::min(history.size(), static_cast<std::size_t>(std::max(trail->maxPoints, 0)));
    _points.resize(count);
    for (std::size_t i = 0; i < count; ++i) _points[i] = history[i] + Offset;
    trail->SetPoints(_points);
}
