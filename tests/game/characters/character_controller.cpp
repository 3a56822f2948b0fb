// The runner's movement: the start delay, the steering inertia, the road's
// bounds, crates pushed once, and a gap that ends the run 1.1 s later.
#include "game/characters/character_controller.hpp"

#include <cmath>
#include <map>

#include <nlohmann/json.hpp>

#include "engine/data/scene_file.hpp"
#include "engine/physics/collider.hpp"
#include "engine/physics/rigidbody.hpp"
#include "engine/render/animator.hpp"
#include "game/characters/character.hpp"
#include "game/characters/humanoid_controller.hpp"
#include "game/characters/input_manager.hpp"
#include "tests/game/characters/runner_test_support.hpp"

using namespace Halvane::Scripts::Characters;
using Halvane::Scripts::Managers::InputManager;

namespace {

// Drives a runner through simulated frames of 0.02 s and checks where it is, which animator
// triggers fired and what state the game is in. The fixture puts an input manager in the world,
// and MakeRunner then builds the runner and fills the animator and humanoid pointers that the
// tests read afterwards. WatchTriggers copies the animator pointer, so it has to come after
// MakeRunner and before the frames whose triggers matter. Drags and road blocks are fed in between
// frames.
class CharacterControllerTest : public runner_testing::RunnerWorld {
protected:
    CharacterControllerTest() {
        input = world.CreateObject("InputManager")->AddComponent<InputManager>();
        // DragRight(60, ...) moves 60 pixels a frame, which at this sensitivity counts as full
        // steering.
        input->SensitivityX = input->SensitivityY = 60.0f;
    }

    // A runner as the scene builds it: a box a unit wide, a kinematic body, the
    // humanoid front over an animator that notes its triggers, the model under a holder.
    CharacterController* MakeRunner(std::function<void(CharacterController&)> configure = {}) {
        engine::SceneObject* object = world.CreateObject("Runner");
        // The object stays inactive until its components are in place and configure has run, so
        // activation already sees the test's settings, such as a MovementDelay of 0.
        object->SetActive(false);
        auto* box = object->AddComponent<engine::BoxCollider>();
        box->size = {1, 2, 1};
        box->isTrigger = true;
        object->AddComponent<engine::Rigidbody>()->isKinematic = true;
        engine::SceneObject* holder = world.CreateObject("ModelHolder");
        holder->GetTransform().SetParent(&object->GetTransform(), false);
        engine::SceneObject* model = world.CreateObject("Model");
        model->GetTransform().SetParent(&holder->GetTransform(), false);
        animator = model->AddComponent<engine::Animator>();
        for (const char* trigger : {"Running", "DynIdle", "JogBox", "Jumping", "Spin", "WaveDance", "Death"})
            animator->AddParameter(trigger, engine::AnimatorParameterType::Trigger);
        humanoid = object->AddComponent<HumanoidController>();
        humanoid->CharacterAnimator = animator;
        auto* controller = object->AddComponent<CharacterController>();
        controller->RotateByMovement = false;
        // An empty std::function tests false, so a runner made without a callback keeps the
        // controller's other defaults.
        if (configure) configure(*controller);
        object->SetActive(true);
        return controller;
    }
    // A box in the road on a layer, as a trigger the runner runs into.
    engine::SceneObject* Block(const char* name, int layer, glm::vec3 at) {
        engine::SceneObject* object = world.CreateObject(name);
        object->SetLayer(layer);
        object->GetTransform().SetPosition(at);
        // Four units wide and centred on x = 0, a block spans -2 to 2, so a runner on a road 4
        // wide can't steer round it.
        object->AddComponent<engine::BoxCollider>()->size = {4, 1, 1};
        return object;
    }
    // Drags right by `pixels` every frame for `frames` frames.
    void DragRight(float pixels, int frames) {
        glm::vec2 at(100, 100);
        Input().QueuePointerPress(at);
        // The press gets a frame of its own before the first move, so a call runs frames + 1
        // frames. The pointer is still down on return.
        Frames(1);
        for (int i = 0; i < frames; ++i) {
            at.x += pixels;
            Input().QueuePointerMove(at);
            Frames(1);
        }
    }
    // Looking the name up with count first keeps at from throwing, and a trigger that never fired
    // reads as 0. Names that TriggerWatch doesn't poll read as 0 too.
    int Fired(const char* trigger) const { return triggers.count(trigger) ? triggers.at(trigger) : 0; }
    void WatchTriggers() {
        // The animator consumes triggers in its bindings; note each trigger the frame it is set.
        watch = world.CreateObject("Watch")->AddComponent<TriggerWatch>();
        watch->animator = animator;
        watch->seen = &triggers;
    }

    struct TriggerWatch : engine::Component {
        engine::Animator* animator = nullptr;
        std::map<std::string, int>* seen = nullptr;
        int ExecutionOrder() const override { return 10000; }
        void Update() override {
            for (const char* t : {"Running", "JogBox", "Death"})
                if (animator->GetTrigger(t)) {
                    ++(*seen)[t];
                    // Clearing the trigger here means one firing is counted once; left set, it
                    // would be counted again on the next frame.
                    animator->ResetTrigger(t);
                }
        }
    };

    InputManager* input = nullptr;
    engine::Animator* animator = nullptr;
    HumanoidController* humanoid = nullptr;
    TriggerWatch* watch = nullptr;
    std::map<std::string, int> triggers;
};

TEST_F(CharacterControllerTest, NothingMovesDuringTheStartDelayThenTheRunnerGoesForwardAtItsSpeed) {
    CharacterController* runner = MakeRunner([](CharacterController& c) { c.MovementDelay = 0.5f; });
    // 24 frames are 0.48 s, just short of the 0.5 s delay; the two frames below bring it to 0.52
    // s.
    Frames(24);
    EXPECT_FALSE(runner->ShouldMove());
    EXPECT_EQ(runner->GetTransform().Position(), glm::vec3(0.0f));
    Frames(2);
    ASSERT_TRUE(runner->ShouldMove());
    // Measured from a point after the start, so the distance over the next 50 frames (1 s) doesn't
    // depend on which frame ended the delay.
    const float z = runner->GetTransform().Position().z;
    Frames(50);
    EXPECT_NEAR(runner->GetTransform().Position().z - z, 12.0f, 0.01f) << "12 units a second";
}

TEST_F(CharacterControllerTest, SteeringFollowsTheDragThroughItsInertiaAndStaysOnTheRoad) {
    CharacterController* runner = MakeRunner([](CharacterController& c) {
        c.MovementDelay = 0.0f;
        c.AutoMoveForward = false;
    });
    Frames(1);
    // Half the road less half the runner: (4 - 1) / 2 = 1.5, which keeps the runner's side, not
    // its centre, at the edge.
    EXPECT_FLOAT_EQ(runner->MaxBoundsX(), 1.5f) << "a road 4 wide for a runner 1 wide";
    DragRight(60.0f, 50);  // full steering for a second
    // Each frame closes 2 % of what is left to full steering: 0.02 after one frame, 0.0396 after
    // two, 1 - 0.98^50 = 0.636 after fifty.
    EXPECT_NEAR(runner->CurrentMovement(), 1.0f - std::pow(1.0f - 0.02f, 50.0f), 1e-3f) << "about 63 % of the way";
    DragRight(600.0f, 200);
    EXPECT_FLOAT_EQ(runner->GetTransform().Position().x, 1.5f) << "never past the road's edge";
}

struct HeightCase {
    const char* name;
    bool moveUpAndDown;
    bool limited;
};
// GoogleTest finds this overload by argument lookup and prints the case's name instead of its raw
// bytes.
void PrintTo(const HeightCase& c, std::ostream* os) { *os << c.name; }

class HeightTest : public CharacterControllerTest, public ::testing::WithParamInterface<HeightCase> {};

TEST_P(HeightTest, ARunnerHeadedUphillIsHeldWithinTheRoadsHeightOnlyWhenAskedTo) {
    CharacterController* runner = MakeRunner([&](CharacterController& c) {
        c.MovementDelay = 0.0f;
        c.MoveUpAndDown = GetParam().moveUpAndDown;
    });
    // At 12 units a second for 1.2 s the runner covers about 14.4 units, some 10 of them upwards
    // at 45 degrees, so an unlimited climb clears the 5 checked below.
    runner->GetTransform().SetEulerAngles({-45.0f, 0.0f, 0.0f});  // forward points up the slope
    Frames(60);
    const float y = runner->GetTransform().Position().y;
    if (GetParam().limited) EXPECT_FLOAT_EQ(y, runner->MaxBoundsY());
    else EXPECT_GT(y, 5.0f);
}

INSTANTIATE_TEST_SUITE_P(Heights, HeightTest,
                         ::testing::Values(HeightCase{"Limited", true, true}, HeightCase{"Free", false, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(CharacterControllerTest, RunningIntoCratesPushesOnceUntilTheRunnerRunsAgain) {
    CharacterController* runner = MakeRunner([](CharacterController& c) { c.MovementDelay = 0.0f; });
    WatchTriggers();
    Frames(1);
    EXPECT_EQ(Fired("Running"), 1) << "activation starts the run animation";
    Block("Crate", kGameCube, {0, 0, 3});
    Block("Crate", kGameCube, {0, 0, 6});
    Frames(45);
    // The second crate ends at z = 6.5 and the runner reaches half a unit behind its centre, so
    // beyond 7 it has left both.
    EXPECT_GT(runner->GetTransform().Position().z, 7.0f) << "past both crates";
    EXPECT_EQ(Fired("JogBox"), 1);
    EXPECT_TRUE(humanoid->Pushing());
    // Running again ends the push, which lets the next crate fire JogBox a second time.
    humanoid->Run();
    // Two units between centres leave a gap of one, crossed in about five frames at 0.24 units a
    // frame; 15 frames are ample.
    Block("Crate", kGameCube, runner->GetTransform().Position() + glm::vec3(0, 0, 2));
    Frames(15);
    EXPECT_EQ(Fired("JogBox"), 2);
}

TEST_F(CharacterControllerTest, AGapDropsTheRunnerAndTheGameIsOverOnePointOneSecondsLater) {
    GameManager* manager = MakeGameManager();
    CharacterController* runner = MakeRunner([](CharacterController& c) { c.MovementDelay = 0.0f; });
    WatchTriggers();
    Block("Gap", kGap, {0, 0, 2});
    Block("Gap", kGap, {0, -3, 2.5f});  // a second gap below: touched while falling, it changes nothing
    int frames = 0;
    // The limit of 100 frames keeps a runner that never falls from hanging the test; the assertion
    // after the loop then reports it.
    while (!runner->Falling() && frames < 100) {
        Frames(1);
        ++frames;
    }
    ASSERT_TRUE(runner->Falling());
    EXPECT_FALSE(runner->Enabled()) << "no more running or steering";
    auto* body = runner->GetComponent<engine::Rigidbody>();
    EXPECT_FALSE(body->isKinematic) << "it drops under physics";
    EXPECT_TRUE(humanoid->Dying());
    Frames(50);  // 1.0 s
    EXPECT_EQ(StateOf(manager), "GameInProgress");
    EXPECT_LT(runner->GetTransform().Position().y, -0.5f) << "fallen";
    // 50 frames plus these 6 make 1.12 s, just past the 1.1 s at which the run ends.
    Frames(6);
    EXPECT_EQ(StateOf(manager), "GameOver");
    EXPECT_TRUE(body->isKinematic);
    EXPECT_FALSE(humanoid->Dying());
    // Still one after touching both gaps, so the second one didn't start another death.
    EXPECT_EQ(Fired("Death"), 1);

    runner->ResetPosition();  // the restart button
    EXPECT_EQ(runner->GetTransform().Position(), glm::vec3(0.0f));
    EXPECT_EQ(runner->GetTransform().Rotation(), glm::quat(1, 0, 0, 0));
    // The holder is reached through the model, whose parent it is. MakeRunner gives it no offset,
    // so the local position checked below has to come from the code under test.
    const engine::Transform* holder = animator->GetTransform().Parent();
    EXPECT_EQ(holder->Parent(), &runner->GetTransform());
    EXPECT_EQ(holder->LocalPosition(), glm::vec3(0, -0.722f, 0));
}

TEST_F(CharacterControllerTest, ARoadOutsideTwoToFiveIsRefusedAtLoad) {
    for (const char* field : {"RoadWidth", "RoadHeight"})
        for (float value : {1.5f, 5.5f}) {
            // In nlohmann's brace syntax a list made up of pairs that start with a string becomes
            // an object, and other lists become arrays; the extra braces make objects and
            // components arrays of one object.
            nlohmann::json scene = {{"objects", {{{"name", "Runner"},
                                                  {"components", {{{"type", "CharacterController"}, {field, value}}}}}}}};
            engine::World other;
            const engine::FileLoadResult result = engine::LoadDocumentAsTemplates(other, scene, "runner.json");
            // An empty error fails both checks, so a value that loads without complaint is caught
            // as well.
            EXPECT_NE(result.error.find(field), std::string::npos) << result.error;
            EXPECT_NE(result.error.find("must be within 2 to 5"), std::string::npos) << result.error;
        }
}

}  // namespace
