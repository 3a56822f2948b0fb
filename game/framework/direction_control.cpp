/*
 * Slides an interface object between its rest place and a point distanceTranslation away, timed by
 * the game clock. Start lists the allowed directions and aims the first slide; each Update then
 * turns the elapsed share of the slide into a local position. Update takes a new direction only
 * when a return slide has ended, so the aim changes at the rest place, without a jump.
 */
#include "game/framework/direction_control.hpp"

#include <algorithm>

#include "engine/core/random.hpp"
#include "engine/core/time.hpp"
#include "engine/core/transform.hpp"

namespace Morvo::Visual::UI {

glm::vec2 DirectionVector(Direction direction) {
    switch (direction) {
    case Direction::Up: return {0.0f, 1.0f};
    case Direction::Down: return {0.0f, -1.0f};
    case Direction::Left: return {-1.0f, 0.0f};
    case Direction::Right: return {1.0f, 0.0f};
    }
    return {0.0f, 0.0f};
}

void DirectionControl::Start() {
    directions.clear();
    if (up) directions.push_back(Direction::Up);
    if (left) directions.push_back(Direction::Left);
    if (down) directions.push_back(Direction::Down);
    if (right) directions.push_back(Direction::Right);
    index = 0;
    DefineDirection();
}

void DirectionControl::Update() {
    if (directions.empty()) return;
    const auto now = static_cast<float>(engine::Time::time());
    // Tests the progress left by the previous update, so the end position is shown before the
    // slide turns round: at 1.2 the clamp below puts the object exactly at the end, and the next
    // update starts the way back.
    if (tmpDeltaTime > 1.0f) {
        if (movingOut) {
            movingOut = false;
        } else {
            ChangeDirection();
            movingOut = true;
        }
        timer = now;
    }
    tmpDeltaTime = (now - timer) / timeTranslation;
    const float t = std::clamp(tmpDeltaTime, 0.0f, 1.0f);
    const glm::vec2 far = translationGoal * distanceTranslation;
    const glm::vec2 at = movingOut ? glm::mix(glm::vec2(0.0f), far, t) : glm::mix(far, glm::vec2(0.0f), t);
    GetTransform().SetLocalPosition({at, 0.0f});
}

void DirectionControl::ChangeDirection() {
    if (directions.empty()) return;
    if (isRandom) {
        randomDirections = directions;
        if (auto it = std::find(randomDirections.begin(), randomDirections.end(), direction);
            it != randomDirections.end())
            randomDirections.erase(it);
        // With a single allowed direction, removing the current one leaves nothing to draw from,
        // so it is put back.
        if (randomDirections.empty()) randomDirections.push_back(direction);
        direction = randomDirections[static_cast<std::size_t>(
            engine::Random::Range(0, static_cast<int>(randomDirections.size())))];
    } else {
        index += 1;
        if (index > static_cast<int>(directions.size()) - 1) index = 0;
        direction = directions[static_cast<std::size_t>(index)];
    }
    DefineDirection();
}

void DirectionControl::DefineDirection() { translationGoal = DirectionVector(direction); }

}  // namespace Morvo::Visual::UI
