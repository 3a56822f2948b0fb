// The runner's smaller pieces: the humanoid's triggers and their guards, the
// character's name and death, the floating joystick, and pickups.
#include <gtest/gtest.h>

#include <map>

#include "engine/physics/collider.hpp"
#include "engine/physics/rigidbody.hpp"
#include "engine/render/animator.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/rect_transform.hpp"
#include "game/characters/character.hpp"
#include "game/characters/character_controller.hpp"
#include "game/characters/dynamic_joystick.hpp"
#include "game/characters/humanoid_controller.hpp"
#include "game/characters/pickable_object.hpp"
#include "game/framework/poolable_object.hpp"
#include "game/framework/spawner.hpp"
#include "tests/game/characters/runner_test_support.hpp"

using namespace Halvane::Scripts::Characters;
using Halvane::Scripts::PickableObjects::PickableObject;

namespace {

// Tests four small parts of the runner apart from the full road, each with only the objects it
// needs. The humanoid tests call one move at a time and read back the triggers left on the
// animator. The joystick tests queue pointer events and compare the background, the handle and
// MoveVector after a frame. The character and pickup tests build an object, set off its death or a
// touch, and look at what is active afterwards.
class RunnerPiecesTest : public runner_testing::RunnerWorld {};

// ---------------------------------------------------------------- humanoid

struct MoveCase {
    const char* name;
    void (HumanoidController::*op)();
    // Also the expected result of FiredBy, where null stands for an empty string.
    const char* trigger;  // null: none
    // False for Run, Idle and Push, which are ignored between Die and StopDying.
    bool firesWhileDying;
};
void PrintTo(const MoveCase& c, std::ostream* os) { *os << c.name; }

class HumanoidTest : public RunnerPiecesTest, public ::testing::WithParamInterface<MoveCase> {
protected:
    HumanoidTest() {
        engine::SceneObject* object = world.CreateObject("Runner");
        animator = object->AddComponent<engine::Animator>();
        for (const char* t : {"Running", "DynIdle", "JogBox", "Jumping", "Spin", "WaveDance", "Death"})
            animator->AddParameter(t, engine::AnimatorParameterType::Trigger);
        humanoid = object->AddComponent<HumanoidController>();
        humanoid->CharacterAnimator = animator;
    }
    // The trigger an operation sets, with every trigger cleared before.
    std::string FiredBy(void (HumanoidController::*op)()) {
        // Clears what earlier calls left set, such as the Death trigger from Die, so only this
        // operation's trigger is reported.
        for (const char* t : {"Running", "DynIdle", "JogBox", "Jumping", "Spin", "WaveDance", "Death"})
            animator->ResetTrigger(t);
        (humanoid->*op)();
        // The names of all set triggers are joined, so an operation that sets two gives a text
        // matching neither, and one that sets none gives an empty string.
        std::string fired;
        for (const char* t : {"Running", "DynIdle", "JogBox", "Jumping", "Spin", "WaveDance", "Death"})
            if (animator->GetTrigger(t)) fired += t;
        return fired;
    }
    engine::Animator* animator = nullptr;
    HumanoidController* humanoid = nullptr;
};

TEST_P(HumanoidTest, EachMoveFiresItsTriggerAndOnlySomeWhileDying) {
    const MoveCase& c = GetParam();
    EXPECT_EQ(FiredBy(c.op), c.trigger ? c.trigger : "");
    // Without this, Push would stay silent below because it is already pushing, and the test would
    // not show that dying is what stops it.
    humanoid->Run();  // pushing ends
    humanoid->Die();
    // && binds tighter than ?:, so a name is expected only if the move has a trigger and may fire
    // while dying. Die itself may, so it sets Death a second time.
    EXPECT_EQ(FiredBy(c.op), c.firesWhileDying && c.trigger ? c.trigger : "");
    // Moves are accepted again from here. Push must fire too, so the one refused while dying can't
    // have left the runner marked as pushing.
    humanoid->StopDying();
    EXPECT_EQ(FiredBy(c.op), c.trigger && c.op != &HumanoidController::Push ? c.trigger : (c.trigger ? c.trigger : ""));
}

INSTANTIATE_TEST_SUITE_P(
    Moves, HumanoidTest,
    ::testing::Values(MoveCase{"Run", &HumanoidController::Run, "Running", false},
                      MoveCase{"Idle", &HumanoidController::Idle, "DynIdle", false},
                      MoveCase{"Push", &HumanoidController::Push, "JogBox", false},
                      MoveCase{"Jump", &HumanoidController::Jump, "Jumping", true},
                      MoveCase{"Spin", &HumanoidController::Spin, "Spin", true},
                      MoveCase{"Dance", &HumanoidController::Dance, "WaveDance", true},
                      MoveCase{"Die", &HumanoidController::Die, "Death", true},
                      MoveCase{"StopDying", &HumanoidController::StopDying, nullptr, true}),
    [](const auto& info) { return std::string(info.param.name); });

// The pushing state lives in the controller rather than in the animator, so clearing the triggers
// between calls does not let a second Push through.
TEST_F(HumanoidTest, PushingFiresOnceUntilARunAndCountsEvenWithoutAnAnimator) {
    EXPECT_EQ(FiredBy(&HumanoidController::Push), "JogBox");
    EXPECT_EQ(FiredBy(&HumanoidController::Push), "") << "still pushing";
    EXPECT_EQ(FiredBy(&HumanoidController::Run), "Running");
    EXPECT_EQ(FiredBy(&HumanoidController::Push), "JogBox");
    // Leaves the pushing state first, so the true result at the end can only come from the Push
    // made without an animator.
    humanoid->Run();
    humanoid->CharacterAnimator = nullptr;
    humanoid->Push();
    EXPECT_TRUE(humanoid->Pushing());
}

// ---------------------------------------------------------------- character

TEST_F(RunnerPiecesTest, ACharactersNameIsUpperCaseAndItsDeathEndsTheGame) {
    GameManager* manager = MakeGameManager();
    engine::SceneObject* object = world.CreateObject("Runner");
    // The name has to be set before activation, which is where it turns into capitals.
    object->SetActive(false);
    auto* character = object->AddComponent<Character>();
    character->CharacterName = "Bobby Blue";
    object->SetActive(true);
    EXPECT_EQ(character->CharacterName, "BOBBY BLUE");
    character->Die();
    // Death only deactivates the object, so it can still be asked for its state.
    EXPECT_FALSE(object->ActiveSelf());
    EXPECT_EQ(StateOf(manager), "GameOver");
}

// ---------------------------------------------------------------- joystick

class JoystickTest : public RunnerPiecesTest {
protected:
    JoystickTest() {
        engine::SceneObject* canvas = engine::CreateUiObject(world, "Canvas");
        canvas->AddComponent<engine::Canvas>();
        engine::SceneObject* background = engine::CreateUiObject(world, "JoystickBG", &canvas->GetTransform());
        auto* bg = static_cast<engine::RectTransform*>(&background->GetTransform());
        bg->SetSize({200, 200});
        engine::SceneObject* handle = engine::CreateUiObject(world, "Handle", &background->GetTransform());
        // The component sits on an object of its own, outside the background, so hiding the
        // background does not switch off the code that has to show it again.
        joystick = world.CreateObject("Joystick")->AddComponent<DynamicJoystick>();
        joystick->_canvas = static_cast<engine::RectTransform*>(&canvas->GetTransform());
        joystick->_joystickBG = bg;
        joystick->_joystickHandle = static_cast<engine::RectTransform*>(&handle->GetTransform());
        // Starts hidden, so the test can tell that the press brought it up.
        background->SetActive(false);
        Frames(1);
    }
    // Dereferences without a check, so the constructor must have linked the background first.
    engine::RectTransform& Background() { return *joystick->_joystickBG.Get(); }
    engine::RectTransform& Handle() { return *joystick->_joystickHandle.Get(); }
    DynamicJoystick* joystick = nullptr;
};

TEST_F(JoystickTest, TheJoystickAppearsUnderTheFingerAndItsHandleLeansWithinItsCircle) {
    // Away from the background's resting place, so being centred under the finger means that it
    // moved there.
    const glm::vec2 down = Background().ScreenRect().Center() + glm::vec2(-150, 40);
    Input().QueuePointerPress(down);
    Frames(1);
    ASSERT_TRUE(Background().Object()->ActiveSelf());
    EXPECT_LT(glm::distance(Background().ScreenRect().Center(), down), 0.5f) << "centred under the finger";

    // Pixels per unit of the canvas: the joystick measures in its own units.
    const float ppu = Background().ScreenRect().Width() / Background().Rect().Width();
    Input().QueuePointerMove(down + glm::vec2(0, 50) * ppu);  // straight up, inside the circle of 60
    Frames(1);
    EXPECT_LT(glm::distance(glm::vec2(Handle().LocalPosition()), glm::vec2(0, 50)), 0.5f);
    // Up on the screen becomes z in the world, and the length is 1 although the handle is only 50
    // of 60 units out: MoveVector gives a direction, not a strength.
    EXPECT_LT(glm::distance(joystick->MoveVector, glm::vec3(0, 0, 1)), 1e-4f);

    Input().QueuePointerMove(down + glm::vec2(300, -400) * ppu);  // far out: held on the circle
    Frames(1);
    // The offset (300, -400) is 500 long, so the handle is held at 60 in the same direction, near
    // (36, -48).
    EXPECT_NEAR(glm::length(glm::vec2(Handle().LocalPosition())), 60.0f, 0.5f);
    EXPECT_NEAR(glm::length(joystick->anchorPointJ), 500.0f, 0.5f) << "the point itself is kept whole";
    // (300, -400) over its length of 500 gives 0.6 and -0.8.
    EXPECT_LT(glm::distance(joystick->MoveVector, glm::vec3(0.6f, 0, -0.8f)), 1e-3f);

    Input().QueuePointerRelease(down);
    Frames(1);
    EXPECT_FALSE(Background().Object()->ActiveSelf());
    EXPECT_EQ(joystick->MoveVector, glm::vec3(0.0f));
    EXPECT_EQ(Handle().LocalPosition(), glm::vec3(0.0f));
}

// ---------------------------------------------------------------- pickups

TEST_F(RunnerPiecesTest, APickupGoesOnlyWhenARunnerTouchesItAndLeavesItsEffectBehind) {
    // A template to copy from; the pickup's copy is found later under the name "Sparkle(Clone)".
    engine::SceneObject* effect = world.CreateTemplateObject("Sparkle");
    engine::SceneObject* coin = world.CreateObject("Coin");
    coin->GetTransform().SetPosition({0, 0, 5});
    coin->AddComponent<engine::BoxCollider>()->isTrigger = true;
    auto* pickup = coin->AddComponent<PickableObject>();
    pickup->PickEffect = effect;

    engine::SceneObject* stranger = world.CreateObject("Crate");
    // It overlaps the coin exactly but has no CharacterController, so the touch alone must not
    // take the coin.
    stranger->AddComponent<engine::BoxCollider>();
    stranger->GetTransform().SetPosition({0, 0, 5});
    Frames(2);
    EXPECT_TRUE(coin->ActiveSelf()) << "only a runner picks it up";

    engine::SceneObject* runner = world.CreateObject("Runner");
    runner->SetActive(false);
    runner->AddComponent<engine::BoxCollider>();
    runner->AddComponent<engine::Rigidbody>()->isKinematic = true;
    // A start delay of 100 s holds the runner in place, so it stays on the coin for the frames
    // that follow.
    runner->AddComponent<CharacterController>()->MovementDelay = 100.0f;
    runner->GetTransform().SetPosition({0, 0, 5});
    // Activated only once it stands at the coin with all its parts, so it never touches anything
    // at the origin.
    runner->SetActive(true);
    Frames(2);
    EXPECT_FALSE(coin->ActiveSelf());
    const engine::SceneObject* sparkle = world.Find("Sparkle(Clone)");
    ASSERT_NE(sparkle, nullptr);
    EXPECT_EQ(sparkle->GetTransform().Position(), glm::vec3(0, 0, 5));
    // With no parent, the effect stays visible although the coin has been deactivated.
    EXPECT_EQ(sparkle->GetTransform().Parent(), nullptr);
}

}  // namespace
