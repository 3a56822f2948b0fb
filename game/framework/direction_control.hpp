// DirectionControl: a tutorial hint (a hand, an arrow) that slides out from its
// rest place in one direction and back, then takes the next allowed direction,
// in the order Up, Left, Down, Right or at random (never the same one twice in
// a row when there is a choice). Each slide lasts timeTranslation seconds of
// the game clock and goes distanceTranslation interface units.
#pragma once

#include <cstdint>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/component.hpp"
#include "engine/core/type_table.hpp"

namespace Morvo::Visual::UI {

enum class Direction : std::int32_t { Up = 0, Down = 1, Left = 2, Right = 3 };

// The unit vector of a direction: Up (0, 1), Down (0, -1), Left (-1, 0), Right (1, 0).
glm::vec2 DirectionVector(Direction direction);

class DirectionControl : public engine::Component {
public:
    bool up = true;
    bool down = true;
    bool left = true;
    bool right = true;
    Direction direction = Direction::Up;  // the direction being shown
    bool isRandom = false;                // the next direction is drawn instead of taken in order
    float timeTranslation = 0.0f;         // seconds of one slide out or back; must be above 0
    float distanceTranslation = 50.0f;    // how far a slide goes

    bool movingOut = true;             // sliding out, or back to the rest place
    float timer = 0.0f;                // clock time the current slide began
    float tmpDeltaTime = 0.0f;         // progress of the current slide (above 1: done)
    glm::vec2 translationGoal{0.0f};   // unit vector of the current direction
    int index = 0;                     // place of the current direction in `directions`
    std::vector<Direction> directions;        // the allowed ones, Up, Left, Down, Right
    std::vector<Direction> randomDirections;  // the candidates of the last draw

    void Start() override;
    void Update() override;

    // Takes the next direction (in order or drawn) and aims the slide along it.
    void ChangeDirection();
    void DefineDirection();

    template <class B> static void Reflect(B& t) {
        t.Field("up", &DirectionControl::up);
        t.Field("down", &DirectionControl::down);
        t.Field("left", &DirectionControl::left);
        t.Field("right", &DirectionControl::right);
        t.Field("direction", &DirectionControl::direction);
        t.Field("isRandom", &DirectionControl::isRandom);
        t.Field("timeTranslation", &DirectionControl::timeTranslation);
        t.Field("distanceTranslation", &DirectionControl::distanceTranslation);
        t.Rule([](const DirectionControl& c) {
            return c.timeTranslation > 0.0f ? engine::RuleBroken{}
                                            : engine::RuleBroken{"timeTranslation", "must be above 0"};
        });
    }
};

}  // namespace Morvo::Visual::UI
