// Small level documents for the puzzle tests: ropes and scissors placed from the
// shipped pieces, in one level root.
#pragma once

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace testing_support {

// A rope of `color` across the board (along x), centred at (x, 0, z).
inline nlohmann::json RopeAt(const std::string& color, float x, float z) {
    return {{"template", "Pieces/Rope"}, {"name", "Rope_" + color}, {"position", {x, 0, z}},
            {"override", {{"Rope.color", color}}}};
}

// A scissor facing +z; its aim marker is `reach` units ahead until a tap re-aims it.
inline nlohmann::json ScissorAt(const std::string& name, const std::string& color, float x, float z, float reach) {
    return {{"template", "Pieces/Scissor"},
            {"name", name},
            {"position", {x, 0, z}},
            {"override",
             {{"Scissor.color", color},
              {"Scissor_Hit/Transform.position", {0, 0, reach}},
              {"Scissor_Hit/Transform.name", name + "_Hit"}}}};
}

// A level file holding `pieces` under one root.
inline nlohmann::json Level(const std::vector<nlohmann::json>& pieces) {
    return {{"objects", {{{"name", "TestLevel"}, {"children", pieces}}}}};
}

}  // namespace testing_support
