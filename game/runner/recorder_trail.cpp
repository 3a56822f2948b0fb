/*
 * Each frame copies the front of the recorder's history into a reused buffer and hands it to the
 * ribbon.
 */
#include "game/runner/recorder_trail.hpp"

#include <algorithm>

void RecorderTrail::LateUpdate() {
    const PositionRecorder* recorder = Recorder.Get();
    engine::RibbonTrail* trail = Trail.Get();
    if (!recorder || !trail) return;
    const std::vector<glm::vec3>& history = recorder->PositionHistory();
    const auto limit = static_cast<std::size_t>(std::max(trail->maxPoints, 0));
    // With 50 positions and a limit of 20, the first 20 go through.
    const std::size_t count = std::min(history.size(), limit);
    if (_points.capacity() < limit) _points.reserve(limit);  // once, not as the history grows
    _points.resize(count);
    for (std::size_t i = 0; i < count; ++i) _points[i] = history[i] + Offset;
    trail->SetPoints(_points);
}
