/*
 * Puts the current position in front on each update and drops the oldest one beyond the limit.
 */
#include "game/framework/position_recorder.hpp"

#include "engine/core/transform.hpp"

void PositionRecorder::OnEnable() {
    _positionHistory.clear();
    // One spare slot, because Update inserts before it trims: 201 entries exist for a moment.
    _positionHistory.reserve(static_cast<std::size_t>(_maxHistory) + 1);  // no allocation per frame
}

void PositionRecorder::Update() {
    _positionHistory.insert(_positionHistory.begin(), GetTransform().Position());
    if (_positionHistory.size() > static_cast<std::size_t>(_maxHistory))
        _positionHistory.erase(_positionHistory.begin() + _maxHistory);
}
