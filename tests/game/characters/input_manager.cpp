// Drag steering: a frame's drag over the sensitivity, clamped, measured from the
// last frame, and the arrow keys when no finger moves.
#include "game/characters/input_manager.hpp"

#include <nlohmann/json.hpp>

#include "engine/data/scene_file.hpp"
#include "tests/game/characters/runner_test_support.hpp"

using Halvane::Scripts::Managers::InputManager;

namespace {

// Each test gets its own world from RunnerWorld, with one InputManager in it that reads what the
// test queues through Input().
class InputManagerTest : public runner_testing::RunnerWorld {
protected:
    InputManagerTest() {
        input = world.CreateObject("InputManager")->AddComponent<InputManager>();
        // The two axes differ so that a drag divided by the wrong one gives a wrong number.
        input->SensitivityX = 60.0f;
        input->SensitivityY = 40.0f;
    }
    // Points at the component created in the world, which the base class holds, so it is not
    // deleted here.
    InputManager* input = nullptr;
};

struct DragCase {
    const char* name;
    glm::vec2 drag;  // in one frame
    float touchX, touchY;
};
// GoogleTest finds this by argument-dependent lookup and prints the case's name in failures
// instead of its raw bytes.
void PrintTo(const DragCase& c, std::ostream* os) { *os << c.name; }

class DragTest : public InputManagerTest, public ::testing::WithParamInterface<DragCase> {};

TEST_P(DragTest, AFramesDragOverTheSensitivitySteersAndTheNextStillFrameDoesNot) {
    const DragCase& c = GetParam();
    // The press gets a frame of its own, so the move in the next frame has a position to be
    // measured from.
    Input().QueuePointerPress({200, 300});
    Frames(1);
    Input().QueuePointerMove(glm::vec2(200, 300) + c.drag);
    Frames(1);
    EXPECT_FLOAT_EQ(input->TouchX, c.touchX);
    EXPECT_FLOAT_EQ(input->TouchY, c.touchY);
    Frames(1);  // held without moving: measured from where it was
    EXPECT_EQ(input->TouchX, 0.0f);
    EXPECT_EQ(input->TouchY, 0.0f);
}

// With 60 across and 40 up, 30 / 60 gives 0.5, 120 / 60 gives 2 and is clamped to 1, and -400 / 40
// gives -10 and is clamped to -1.
INSTANTIATE_TEST_SUITE_P(Drags, DragTest,
                         ::testing::Values(DragCase{"HalfRight", {30, 0}, 0.5f, 0.0f},
                                           DragCase{"FullRight", {120, 0}, 1.0f, 0.0f},
                                           DragCase{"LeftAndUp", {-15, 20}, -0.25f, 0.5f},
                                           DragCase{"ClampedDown", {0, -400}, 0.0f, -1.0f}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(InputManagerTest, APressAndReleaseWithoutMovingSteersNothingAndArrowKeysSteerWithoutAFinger) {
    Input().QueuePointerPress({10, 10});
    Frames(1);
    Input().QueuePointerRelease({10, 10});
    Frames(1);
    EXPECT_EQ(input->TouchX, 0.0f);
    EXPECT_EQ(input->TouchY, 0.0f);
    EXPECT_FALSE(input->Pressed());

    Input().QueueKey("right", true);
    // Ten frames of 0.02 s hold the key for 0.2 s; the value reached is compared with the axis
    // itself, not with a fixed number.
    Frames(10);
    EXPECT_GT(input->TouchX, 0.0f) << "the Horizontal axis";
    EXPECT_FLOAT_EQ(input->TouchX, engine::Input::GetAxis("Horizontal"));
    EXPECT_EQ(input->TouchY, 0.0f);
}

TEST_F(InputManagerTest, AScenesSensitivityOfZeroOrLessIsRefusedAtLoad) {
    for (const char* field : {"SensitivityX", "SensitivityY"}) {
        // Only one field is zero per pass, so the error has to name that very field.
        const std::string text = std::string(R"({"objects": [{"name": "Input", "components": [{"type": "InputManager", ")") +
                                 field + R"(": 0}]}]})";
        engine::World other;
        const engine::FileLoadResult result = engine::LoadDocumentAsTemplates(other, nlohmann::json::parse(text), "runner.json");
        EXPECT_FALSE(result.Ok());
        EXPECT_NE(result.error.find(field), std::string::npos) << result.error;
        EXPECT_NE(result.error.find("must be above 0"), std::string::npos) << result.error;
    }
}

}  // namespace
