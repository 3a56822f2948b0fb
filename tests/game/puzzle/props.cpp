// The level props: the button-worked puncher, the pop-in, the hider, the
// looper, the two spinners and the markers, on a real world with physics and tweens.
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <nlohmann/json.hpp>

#include "engine/core/layers.hpp"
#include "engine/data/layer_names.hpp"
#include "engine/data/scene_file.hpp"
#include "engine/physics/collider.hpp"
#include "game/puzzle/auto_hide.hpp"
#include "game/puzzle/auto_looper.hpp"
#include "game/puzzle/bounce_born.hpp"
#include "game/puzzle/level_markers.hpp"
#include "game/puzzle/morvo_rotate.hpp"
#include "game/puzzle/props_components.hpp"
#include "game/puzzle/punch_button.hpp"
#include "game/puzzle/puncher.hpp"
#include "game/puzzle/rotate.hpp"
#include "tests/game/puzzle/puzzle_fixture.hpp"

using engine::LogCapture;
using engine::LogLevel;
using engine::SceneObject;

namespace {

// The puncher's x at rest. With a left point of -2, a stroke covers 3.5 units each way.
constexpr float kStartX = 1.5f;
constexpr float kSpringScaleX = 0.4f;
// Matched as the whole text of the log line, so a change of the button's wording has to be made
// here too.
const char* kNoPuncherWarning = "PunchButton was pressed but has no puncher to work";

// How far apart two rotations are, in degrees (from the turn between them, which
// keeps its precision for small angles where the cosine would not).
float AngleBetween(glm::quat a, glm::quat b) {
    // Both inputs are normalized first, because the arcsine below reads the vector part as a sine
    // and that only holds for unit quaternions.
    const glm::quat turn = glm::normalize(a) * glm::inverse(glm::normalize(b));
    // Rounding can push the length a hair over 1, where asin gives NaN; the clamp prevents that.
    // Using the length also makes q and -q, which are the same rotation, give the same angle.
    const float s = std::min(1.0f, glm::length(glm::vec3(turn.x, turn.y, turn.z)));
    // The vector part's length is the sine of half the angle: a 90 degree turn gives 0.7071, asin
    // makes that 45, and doubling gives 90. The result lies between 0 and 180, so a 270 degree
    // turn counts as 90.
    return glm::degrees(2.0f * std::asin(s));
}

// Builds the props by hand. Each helper makes its object dormant, fills in components and fields,
// and activates it last, so that what a component reads on activation is already in place.
class PropsTest : public PuzzleFixture {
protected:
    void SetUp() override {
        PuzzleFixture::SetUp();
        RegisterPropComponents();
        // MakeCube looks its layer up by name, so the names have to be loaded before a test body
        // runs. A failed load stops the test here instead of letting cubes land on wrong layers.
        ASSERT_TRUE(engine::Layers::LoadNames(BOBBIN_DEFAULT_ASSETS "/layers.json"));
    }

    // An inactive object, so fields can be set before its Awake runs.
    SceneObject* Dormant(const char* name, glm::vec3 position = {0, 0, 0}) {
        SceneObject* object = world.CreateObject(name);
        object->SetActive(false);
        object->GetTransform().SetPosition(position);
        return object;
    }

    // Builds a puncher resting at x = 1.5 that takes 0.25 s for each way of its stroke. The spring
    // and the collider are optional, so that a test can check the puncher does without them.
    Puncher* MakePuncher(bool withSpring = true, bool withCollider = true) {
        SceneObject* object = Dormant("Puncher", {kStartX, 1, 0});
        // The collider starts switched off so that a test can see the activation switch it on.
        if (withCollider) object->AddComponent<engine::BoxCollider>()->SetEnabled(false);
        auto* puncher = object->AddComponent<Puncher>();
        puncher->_speed = 0.25f;
        // A distance to the left of zero, not a coordinate: 2 here means the stroke ends at x =
        // -2.
        puncher->_maxLeftPoint = 2.0f;
        if (withSpring) {
            SceneObject* spring = world.CreateObject("Spring");
            spring->GetTransform().SetLocalScale({kSpringScaleX, 1, 1});
            puncher->_spring = spring;
        }
        // Activation comes after the spring is set and scaled, because the puncher saves the
        // spring's starting scale and its own starting x for the way back.
        object->SetActive(true);
        return puncher;
    }

    // Accepts a null puncher, for the tests of a button with nothing to work. It returns only
    // after the plate has had 18 frames to rise, so callers start from a raised and armed button.
    PunchButton* MakeButton(Puncher* puncher) {
        SceneObject* object = Dormant("Button", {0, 0.5f, 0});
        auto* box = object->AddComponent<engine::BoxCollider>();
        box->isTrigger = true;
        box->size = {1.0f, 0.4f, 1.0f};
        auto* button = object->AddComponent<PunchButton>();
        button->_puncher = puncher;
        object->SetActive(true);
        Seconds(0.3f);  // raised
        return button;
    }

    // A cube parked far from everything; MoveOnto puts it on the button.
    SceneObject* MakeCube(const std::string& layer) {
        // Dormant leaves the cube at the origin, right by the button, so it is parked before it is
        // activated; otherwise it could touch the trigger before the test means it to.
        SceneObject* cube = Dormant("Cube");
        cube->SetLayer(engine::Layers::NameToLayer(layer));
        cube->AddComponent<engine::BoxCollider>()->size = glm::vec3(0.5f);
        Park(cube);
        cube->SetActive(true);
        return cube;
    }
    // Ten units along x from the button, far outside its trigger, which reaches only 0.5 from the
    // centre.
    void Park(SceneObject* cube) { cube->GetTransform().SetPosition({10, 1, 0}); }
    void MoveOnto(SceneObject* cube) {
        // The cube is 0.5 high, so here it spans y 0.85 to 1.35. The trigger reaches 0.2 above the
        // button's position, so the plate has to stand higher than y 0.65 for the two to overlap;
        // hence the wait in MakeButton.
        cube->GetTransform().SetPosition({0, 1.1f, 0});
        Frames(3);  // at least one physics step
    }

    // X reads the local position and Y the world position. The props that the helpers build have
    // no parent, so for them the two spaces agree.
    static float X(const engine::Component* c) { return c->GetTransform().LocalPosition().x; }
    static float Y(const engine::Component* c) { return c->GetTransform().Position().y; }
    // Only for a puncher that has its spring: the reference is followed without a check.
    static float SpringX(const Puncher* p) { return p->_spring->GetTransform().LocalScale().x; }
};

// ---------------------------------------------------------------- PunchButton

class PunchButtonLayerTest : public PropsTest, public ::testing::WithParamInterface<const char*> {};

TEST_P(PunchButtonLayerTest, ACubeOnAnotherLayerChangesNothing) {
    Puncher* puncher = MakePuncher();
    PunchButton* button = MakeButton(puncher);
    EXPECT_NEAR(Y(button), PunchButton::kRaisedY, 1e-5f);

    SceneObject* cube = MakeCube(GetParam());
    MoveOnto(cube);
    // As long as the plate is given to rise in MakeButton, so a press that began late or moved
    // slowly would still show in the checks below.
    Seconds(0.3f);
    EXPECT_TRUE(button->Armed());
    EXPECT_TRUE(button->GetComponent<engine::Collider>()->Enabled());
    EXPECT_NEAR(Y(button), PunchButton::kRaisedY, 1e-5f);
    // Compared exactly, since a puncher that was never worked has not been moved by any tween.
    EXPECT_EQ(X(puncher), kStartX);
}

// GameCubeFalling begins with the name of the layer that does press, so a button that compared
// only the start of the name would fail here.
INSTANTIATE_TEST_SUITE_P(OtherLayers, PunchButtonLayerTest,
                         ::testing::Values("Default", "GameCubeFalling", "Player", "Gap"));

TEST_F(PropsTest, AGameCubePressesTheButtonOnceUntilItIsActivatedAgain) {
    Puncher* puncher = MakePuncher();
    PunchButton* button = MakeButton(puncher);
    SceneObject* first = MakeCube("GameCube");
    SceneObject* second = MakeCube("GameCube");

    MoveOnto(first);
    EXPECT_FALSE(button->Armed());
    EXPECT_FALSE(button->GetComponent<engine::Collider>()->Enabled());
    // Only three frames have passed since the cube arrived, so the puncher is still on its way
    // left and cannot be back at rest yet.
    EXPECT_LT(X(puncher), kStartX) << "the press works the puncher";
    // A stroke takes 0.25 s out and 0.25 s back; 0.6 s lets it finish, so any later movement has
    // to come from a new press.
    Seconds(0.6f);
    EXPECT_NEAR(Y(button), PunchButton::kPressedY, 1e-5f);
    EXPECT_NEAR(X(puncher), kStartX, 1e-5f);

    // A second cube finds the plate already down.
    Park(first);
    MoveOnto(second);
    // A stroke lasts 30 frames, so one set off during MoveOnto's three frames would still be under
    // way in these 20. Checking each frame leaves it no moment to go unseen.
    for (int i = 0; i < 20; ++i) {
        Frames(1);
        ASSERT_EQ(X(puncher), kStartX) << "frame " << i;
    }
    EXPECT_NEAR(Y(button), PunchButton::kPressedY, 1e-5f);

    // Deactivating and activating re-arms it: it rises, and the next cube presses it.
    Park(second);
    // Gives physics a step to notice that the cube has left, so that the re-armed trigger does not
    // meet it again at once.
    Frames(3);
    button->Object()->SetActive(false);
    button->Object()->SetActive(true);
    // Checked with no frame in between: arming and switching on the collider belong to the
    // activation itself, while the rise takes time and is checked after 0.3 s.
    EXPECT_TRUE(button->Armed());
    EXPECT_TRUE(button->GetComponent<engine::Collider>()->Enabled());
    Seconds(0.3f);
    EXPECT_NEAR(Y(button), PunchButton::kRaisedY, 1e-5f);
    // The same cube that had no effect on the lowered plate now presses it, so it was the button's
    // state that decided and not the cube.
    MoveOnto(second);
    EXPECT_FALSE(button->Armed());
    EXPECT_LT(X(puncher), kStartX);
}

TEST_F(PropsTest, TwoCubesLandingInOneStepPressOnce) {
    // With no puncher, every press that counts logs one warning, which makes the warning a counter
    // of presses.
    PunchButton* button = MakeButton(nullptr);
    SceneObject* first = MakeCube("GameCube");
    SceneObject* second = MakeCube("GameCube");
    LogCapture log;
    // Placed without stepping the world. The frames run inside MoveOnto, so both cubes reach the
    // trigger in the same physics step, before a switched-off collider could keep the second one
    // out.
    first->GetTransform().SetPosition({0.2f, 1.1f, 0});
    MoveOnto(second);
    EXPECT_FALSE(button->Armed());
    EXPECT_EQ(log.Count(LogLevel::Warning, kNoPuncherWarning), 1);
}

TEST_F(PropsTest, AButtonWithoutAPuncherStillGoesDownAndWarnsOnce) {
    PunchButton* button = MakeButton(nullptr);
    LogCapture log;
    MoveOnto(MakeCube("GameCube"));
    Seconds(0.3f);
    EXPECT_NEAR(Y(button), PunchButton::kPressedY, 1e-5f);
    MoveOnto(MakeCube("GameCube"));
    // Compares the full list of warnings, so both a second press and an unrelated warning would
    // fail it.
    EXPECT_EQ(log.Texts(LogLevel::Warning), std::vector<std::string>{kNoPuncherWarning});
}

TEST_F(PropsTest, AButtonWhosePuncherWasDestroyedActsAsIfItHadNone) {
    Puncher* puncher = MakePuncher();
    PunchButton* button = MakeButton(puncher);
    // The button still holds its reference to the destroyed puncher. That reference has to read as
    // empty from now on; following it to the old object would be a use after destruction.
    world.DestroyImmediate(puncher->Object());
    LogCapture log;
    MoveOnto(MakeCube("GameCube"));
    EXPECT_FALSE(button->Armed());
    EXPECT_TRUE(log.Contains(LogLevel::Warning, kNoPuncherWarning));
}

// ---------------------------------------------------------------- Puncher

TEST_F(PropsTest, AStrokeReachesTheLeftPointInSpeedSecondsAndReturnsInAsManyAgain) {
    Puncher* puncher = MakePuncher();
    EXPECT_TRUE(puncher->GetComponent<engine::Collider>()->Enabled()) << "activation switches the collider on";
    EXPECT_EQ(puncher->StartPosX(), kStartX);
    EXPECT_EQ(puncher->SpringStartScaleX(), kSpringScaleX);

    EXPECT_FALSE(puncher->Punching());
    puncher->PunchToTarget();
    // At 60 frames a second each half of the stroke takes 15 frames. Stopping at 14 and then
    // stepping one more pins each end to its exact frame: reaching it early fails the first
    // checks, reaching it late the second.
    Frames(14);
    EXPECT_GT(X(puncher), -2.0f);
    EXPECT_LT(SpringX(puncher), 1.0f);
    Frames(1);  // 0.25 s
    EXPECT_NEAR(X(puncher), -2.0f, 1e-5f);
    EXPECT_NEAR(SpringX(puncher), 1.0f, 1e-5f);
    EXPECT_TRUE(puncher->Punching()) << "the return is part of the stroke";
    Frames(14);
    // The small margins tell a return that is still on its way from one that already finished a
    // frame early and differs only by rounding.
    EXPECT_LT(X(puncher), kStartX - 1e-3f);
    EXPECT_GT(SpringX(puncher), kSpringScaleX + 1e-4f);
    Frames(1);  // 0.5 s
    EXPECT_NEAR(X(puncher), kStartX, 1e-5f);
    EXPECT_NEAR(SpringX(puncher), kSpringScaleX, 1e-5f);
    EXPECT_FALSE(puncher->Punching());
    // Waits the length of another full stroke, so a tween that repeated itself would be caught
    // away from rest.
    Seconds(0.5f);
    EXPECT_NEAR(X(puncher), kStartX, 1e-5f) << "one stroke, one return, then rest";
}

TEST_F(PropsTest, AStrokeDuringAStrokeTakesOverAndStillEndsAtRest) {
    Puncher* puncher = MakePuncher();
    puncher->PunchToTarget();
    Frames(6);
    const float midway = X(puncher);
    // The second stroke starts from where the first one has got to and still takes its full 0.25
    // s, so it reaches -2 at frame 21 counted from the first press.
    puncher->PunchToTarget();
    Frames(1);
    EXPECT_LT(X(puncher), midway) << "the new stroke carries on to the left";
    // Left alive, the first stroke would turn back at frame 15 and be pulling the puncher to the
    // right by now, so the check at -2 also shows that it was dropped.
    Frames(14);
    EXPECT_NEAR(X(puncher), -2.0f, 1e-5f);
    Frames(15);
    EXPECT_NEAR(X(puncher), kStartX, 1e-5f);
    EXPECT_NEAR(SpringX(puncher), kSpringScaleX, 1e-5f);
    Seconds(0.5f);
    EXPECT_NEAR(X(puncher), kStartX, 1e-5f) << "no left-over return of the first stroke";
}

TEST_F(PropsTest, APuncherWithoutSpringOrColliderStillStrikesQuietly) {
    // Opened before the puncher is made, so complaints during its creation and activation count
    // too, at any log level.
    LogCapture log;
    Puncher* puncher = MakePuncher(/*withSpring=*/false, /*withCollider=*/false);
    puncher->PunchToTarget();
    Frames(15);
    EXPECT_NEAR(X(puncher), -2.0f, 1e-5f);
    Frames(15);
    EXPECT_NEAR(X(puncher), kStartX, 1e-5f);
    EXPECT_TRUE(log.Lines().empty());
}

// ---------------------------------------------------------------- AutoHide

class AutoHideTest : public PropsTest {
protected:
    // Frames until the object is inactive, or -1 after `limit` frames.
    int FramesUntilHidden(SceneObject* object, int limit = 400) {
        // Steps first and looks afterwards, so the result is the number of frames that ran,
        // starting at 1.
        for (int frame = 1; frame <= limit; ++frame) {
            Frames(1);
            if (!object->ActiveSelf()) return frame;
        }
        // No test expects a value near -1, so an object that never hides fails its check instead
        // of looping on.
        return -1;
    }
};

TEST_F(AutoHideTest, HidesDelaySecondsAfterEachActivation) {
    SceneObject* object = Dormant("Hint");
    object->AddComponent<AutoHide>()->_delay = 3;
    // Time spent inactive must not count: if it did, the object would hide 10 frames early,
    // outside the tolerance of one.
    Frames(10);
    object->SetActive(true);
    // 3 s at 60 frames a second is 180 frames; the one frame either way allows for rounding when
    // frame times are added up.
    EXPECT_NEAR(FramesUntilHidden(object), 180, 1);
    Frames(30);
    EXPECT_FALSE(object->ActiveSelf()) << "it stays hidden";

    object->SetActive(true);
    EXPECT_NEAR(FramesUntilHidden(object), 180, 1) << "every activation counts afresh";
}

TEST_F(AutoHideTest, ADeactivationCancelsTheCountdownAndTheNextActivationRestartsIt) {
    SceneObject* object = Dormant("Hint");
    object->AddComponent<AutoHide>()->_delay = 3;
    object->SetActive(true);
    Seconds(2.0f);
    object->SetActive(false);
    // A countdown that was merely paused here would have 1 s left and hide the object after 60
    // frames; a fresh one takes 180.
    Seconds(2.0f);
    object->SetActive(true);
    EXPECT_NEAR(FramesUntilHidden(object), 180, 1);
}

// ---------------------------------------------------------------- AutoLooper

TEST_F(PropsTest, TheLooperGoesBetweenItsStartAndToMoveXEveryDurationWithoutEnd) {
    SceneObject* object = world.CreateObject("Saw");
    object->GetTransform().SetLocalPosition({5, 3, 1});
    auto* looper = object->AddComponent<AutoLooper>();
    EXPECT_EQ(looper->ToMoveX, 200.0f);
    EXPECT_EQ(looper->Duration, 2.0f);

    // Halfway through the first leg, where x must lie strictly between the ends; this catches a
    // looper that jumps instead of moving.
    Frames(60);
    const float x = X(looper);
    EXPECT_GT(x, 5.0f);
    EXPECT_LT(x, 200.0f);
    Frames(60);
    for (int leg = 1; leg <= 20; ++leg) {
        // Leg n ends after 2n seconds. Odd legs end at ToMoveX and even ones at the start: leg 3
        // is at 200 after 6 s, leg 4 back at 5 after 8 s.
        EXPECT_NEAR(X(looper), leg % 2 == 1 ? 200.0f : 5.0f, 0.01f) << "after " << 2 * leg << " s";
        Frames(120);
    }
    EXPECT_EQ(object->GetTransform().LocalPosition().y, 3.0f) << "only X moves";
    EXPECT_EQ(object->GetTransform().LocalPosition().z, 1.0f);
}

// ---------------------------------------------------------------- Spinners

struct SpinCase {
    // Also becomes part of the test's name, so it has to be unique and made of letters, digits and
    // underscores.
    const char* name;
    bool morvo;            // Morvo.Visual.Rotate rather than Rotate
    float speed;           // rotateSpeed, or Morvo's speed
    glm::vec3 euler;       // Morvo's eulerAngles
    float seconds;
    glm::vec3 localAxis;   // the axis of the expected turn, in the object's own axes
    // The turn that is shown, which for Rotate is not always speed times seconds: near edge-on it
    // is further along.
    float degrees;
};

// GoogleTest finds this through the type's namespace and prints the case by name in its messages;
// without it the struct would be shown as raw bytes.
void PrintTo(const SpinCase& c, std::ostream* os) { *os << c.name; }

class SpinTest : public PropsTest, public ::testing::WithParamInterface<SpinCase> {};

TEST_P(SpinTest, TurnsAboutItsOwnAxisAtTheAuthoredRate) {
    const SpinCase& c = GetParam();
    SceneObject* object = world.CreateObject("Spinner");
    // A tilted start makes the object's own axes differ from the world's, so a spinner turning
    // about the world axis would fail.
    const glm::quat tilt = engine::QuatFromEuler({20, 30, 10});
    object->GetTransform().SetLocalRotation(tilt);
    if (c.morvo) {
        auto* spin = object->AddComponent<Morvo::Visual::Rotate>();
        spin->speed = c.speed;
        spin->eulerAngles = c.euler;
    } else {
        object->AddComponent<Rotate>()->rotateSpeed = c.speed;
    }
    Seconds(c.seconds);
    // Multiplying the turn on the right applies it in the object's own axes; on the left it would
    // be about the world's.
    const glm::quat expected = tilt * glm::angleAxis(glm::radians(c.degrees), c.localAxis);
    EXPECT_LT(AngleBetween(object->GetTransform().LocalRotation(), expected), 0.01f);
}

// Rotate turns about local z: 360 degrees a second for a sixth of a second gives 60. Morvo's turn
// is eulerAngles times speed times seconds: 90 * 2 * 0.5 = 90, and a negative speed turns it the
// other way. The two edge-on cases, 90 and 270 degrees of plain turning, are shown 20.5 degrees
// further on.
INSTANTIATE_TEST_SUITE_P(
    Cases, SpinTest,
    ::testing::Values(SpinCase{"EighthTurnPerSecondAt45", false, 45, {}, 1.0f, {0, 0, 1}, 45},
                      SpinCase{"TwoSecondsAt90", false, 90, {}, 2.0f, {0, 0, 1}, 180},
                      SpinCase{"DefaultSpeedSixthTurnInASixth", false, 360, {}, 1.0f / 6.0f, {0, 0, 1}, 60},
                      // Edge-on is never shown: at a quarter turn the face is already past it.
                      SpinCase{"QuarterTurnShowsThePastEdgeOn", false, 90, {}, 1.0f, {0, 0, 1}, 110.5f},
                      SpinCase{"ThreeQuarterTurnsShowThePastEdgeOn", false, 180, {}, 1.5f, {0, 0, 1}, 290.5f},
                      SpinCase{"ZeroSpeedStaysPut", false, 0, {}, 1.0f, {0, 0, 1}, 0},
                      SpinCase{"MorvoAboutUp", true, 2, {0, 90, 0}, 0.5f, {0, 1, 0}, 90},
                      SpinCase{"MorvoAboutRight", true, 1, {45, 0, 0}, 2.0f, {1, 0, 0}, 90},
                      SpinCase{"MorvoNegativeSpeed", true, -1, {0, 0, 30}, 1.0f, {0, 0, 1}, -30},
                      SpinCase{"MorvoZeroSpeed", true, 0, {0, 90, 0}, 1.0f, {0, 1, 0}, 0}),
    [](const ::testing::TestParamInfo<SpinCase>& info) { return std::string(info.param.name); });

// A spinning scissor seen from above always shows its face: over whole turns, frame by
// frame, its up axis never tilts past kMostRoll from the board's up or down, and it still
// makes its turns at the authored rate.
TEST_F(PropsTest, ARollNeverShowsTheFaceEdgeOn) {
    for (const float speed : {180.0f, 220.0f, -150.0f, 360.0f}) {
        SceneObject* object = world.CreateObject("Scissor");
        object->AddComponent<Rotate>()->rotateSpeed = speed;
        float least = 1.0f;
        // The frames in two whole turns, whichever way it spins: 720 / 180 = 4 s, or 240 frames,
        // while 220 degrees a second gives 196.4, rounded to 196.
        const int frames = static_cast<int>(std::lround(2.0f * 360.0f / std::abs(speed) / kFrame));
        for (int i = 0; i < frames; ++i) {
            Frames(1);
            const glm::vec3 up = object->GetTransform().LocalRotation() * glm::vec3(0, 1, 0);
            // This is the cosine of the tilt from vertical: 1 when flat, 0 when edge-on. The
            // absolute value lets the underside count as a face too.
            least = std::min(least, std::abs(up.y));
        }
        EXPECT_GE(least, std::cos(glm::radians(Rotate::kMostRoll)) - 1e-3f) << speed;
        // The frame count is rounded, so the turns need not close exactly: 196 frames at 220
        // degrees a second make 718.7 degrees, 1.3 short. The limit of 3 allows for that.
        EXPECT_LT(AngleBetween(object->GetTransform().LocalRotation(), glm::quat(1, 0, 0, 0)), 3.0f)
            << speed << ": two whole turns end where they began";
        world.DestroyImmediate(object);
    }
}

TEST_F(PropsTest, RotateRidesTheSmoothedFrameTimeAndMorvoRotateTheRawOne) {
    SceneObject* smooth = world.CreateObject("Fan");
    smooth->AddComponent<Rotate>()->rotateSpeed = 90;
    SceneObject* raw = world.CreateObject("Coin");
    auto* morvo = raw->AddComponent<Morvo::Visual::Rotate>();
    morvo->speed = 1;
    morvo->eulerAngles = {0, 0, 90};
    // Lets the smoothed frame time settle at the steady one before the hitch. Both objects have
    // then turned about 45 degrees, well short of edge-on, where Rotate shows a different angle
    // from the plain one.
    Frames(30);
    const glm::quat smoothBefore = smooth->GetTransform().LocalRotation();
    const glm::quat rawBefore = raw->GetTransform().LocalRotation();

    world.Step(0.2f);  // a hitch
    // Smoothing takes in a fifth of the jump: 0.0167 + 0.1833 * 0.2 = 0.0533 s. So Rotate turns
    // 4.8 degrees in this step and Morvo's 18.
    const float smoothed = kFrame + (0.2f - kFrame) * 0.2f;
    EXPECT_NEAR(AngleBetween(smooth->GetTransform().LocalRotation(), smoothBefore), 90 * smoothed, 0.01f);
    EXPECT_NEAR(AngleBetween(raw->GetTransform().LocalRotation(), rawBefore), 90 * 0.2f, 0.01f);
}

// ---------------------------------------------------------------- BounceBorn

TEST_F(PropsTest, BounceBornPopsInAfterARandomWaitToItsAuthoredScale) {
    std::vector<SceneObject*> props;
    for (int i = 0; i < 8; ++i) {
        SceneObject* object = world.CreateObject("Crate");
        // Three different values, so growing back to a uniform scale would be noticed.
        object->GetTransform().SetLocalScale({2, 1, 3});
        object->AddComponent<BounceBorn>();
        props.push_back(object);
    }
    // -1 marks a prop not seen yet, and one that never shows keeps it and fails the lower bound
    // below.
    std::vector<int> firstVisible(props.size(), -1);
    // 30 frames are 0.5 s, which leaves at least 0.2 s of growth after the longest wait, so the
    // scales read below are final.
    for (int frame = 1; frame <= 30; ++frame) {
        Frames(1);
        for (std::size_t i = 0; i < props.size(); ++i)
            if (firstVisible[i] < 0 && props[i]->GetTransform().LocalScale().x > 0.0f) firstVisible[i] = frame;
    }
    for (std::size_t i = 0; i < props.size(); ++i) {
        // The wait is 0.075 s to 0.3 s: visible from frame 5 (0.083 s) to frame 19 (0.317 s).
        EXPECT_GE(firstVisible[i], 5) << i;
        EXPECT_LE(firstVisible[i], 19) << i;
        const glm::vec3 scale = props[i]->GetTransform().LocalScale();
        EXPECT_NEAR(scale.x, 2, 1e-5f);
        EXPECT_NEAR(scale.y, 1, 1e-5f);
        EXPECT_NEAR(scale.z, 3, 1e-5f);
    }
    // The fixture seeds the random generator with a fixed number, so the waits, and with them this
    // check, come out the same on every run.
    EXPECT_NE(*std::min_element(firstVisible.begin(), firstVisible.end()),
              *std::max_element(firstVisible.begin(), firstVisible.end()))
        << "the props do not all pop in on the same frame";
}

// ---------------------------------------------------------------- Scene files

TEST_F(PropsTest, EveryPropLoadsFromASceneFileWithItsAuthoredFields) {
    const nlohmann::json scene = nlohmann::json::parse(R"({"objects": [
      {"name": "Spring", "scale": [0.4, 1, 1]},
      {"name": "Puncher", "position": [1.5, 1, 0], "components": [
        {"type": "BoxCollider"},
        {"type": "Puncher", "_spring": "Spring", "_speed": 0.25, "_maxLeftPoint": 2}]},
      {"name": "Button", "position": [0, 0.5, 0], "components": [
        {"type": "BoxCollider", "isTrigger": true}, {"type": "PunchButton", "_puncher": "Puncher"}]},
      {"name": "Crate", "components": [{"type": "BounceBorn"}]},
      {"name": "Hint", "components": [{"type": "AutoHide", "_delay": 2}]},
      {"name": "Saw", "components": [{"type": "AutoLooper", "ToMoveX": 3, "Duration": 0.5, "Ease": "Linear"}]},
      {"name": "Fan", "components": [{"type": "Rotate", "rotateSpeed": 90}]},
      {"name": "Coin", "components": [{"type": "Morvo.Visual.Rotate", "speed": 2, "eulerAngles": [0, 45, 0]}]},
      {"name": "Markers", "components": [
        {"type": "FinishLine"}, {"type": "ScorePlane"}, {"type": "Bomb"}, {"type": "Thorn"}, {"type": "ProgressBar"}]}
    ]})");
    engine::FileLoadResult loaded = engine::LoadDocumentAsTemplates(world, scene, "props.json");
    ASSERT_TRUE(loaded.Ok()) << loaded.error;
    // The templates become live objects of the world here; the lookups by name and the frames
    // stepped at the end work on those.
    world.PromoteTemplates(loaded.roots);

    auto* puncher = world.Find("Puncher")->GetComponent<Puncher>();
    EXPECT_EQ(puncher->_spring.Get(), world.Find("Spring"));
    EXPECT_EQ(puncher->_speed, 0.25f);
    EXPECT_EQ(puncher->_maxLeftPoint, 2.0f);
    EXPECT_FLOAT_EQ(puncher->SpringStartScaleX(), 0.4f) << "saved on creation, after the references are set";
    EXPECT_FLOAT_EQ(puncher->StartPosX(), 1.5f);
    EXPECT_EQ(world.Find("Button")->GetComponent<PunchButton>()->_puncher.Get(), puncher);
    EXPECT_NE(world.Find("Crate")->GetComponent<BounceBorn>(), nullptr);
    EXPECT_EQ(world.Find("Hint")->GetComponent<AutoHide>()->_delay, 2);
    auto* looper = world.Find("Saw")->GetComponent<AutoLooper>();
    EXPECT_EQ(looper->ToMoveX, 3.0f);
    EXPECT_EQ(looper->Duration, 0.5f);
    EXPECT_EQ(looper->Ease, engine::Ease::Linear);
    EXPECT_EQ(world.Find("Fan")->GetComponent<Rotate>()->rotateSpeed, 90.0f);
    auto* morvo = world.Find("Coin")->GetComponent<Morvo::Visual::Rotate>();
    EXPECT_EQ(morvo->speed, 2.0f);
    EXPECT_EQ(morvo->eulerAngles, glm::vec3(0, 45, 0));
    // For the markers it is enough that each type name in the file produces its component; they
    // have no fields set in the scene.
    EXPECT_NE(world.FindFirstObjectOfType<FinishLine>(), nullptr);
    EXPECT_NE(world.FindFirstObjectOfType<ScorePlane>(), nullptr);
    EXPECT_NE(world.FindFirstObjectOfType<Bomb>(), nullptr);
    EXPECT_NE(world.FindFirstObjectOfType<Thorn>(), nullptr);
    EXPECT_NE(world.FindFirstObjectOfType<ProgressBar>(), nullptr);

    Frames(15);  // 0.25 s: the linear looper is half-way
    // The file gives Saw no position, so it starts at 0; half of its 0.5 s leg towards 3 puts it
    // at 1.5.
    EXPECT_NEAR(X(looper), 1.5f, 1e-4f);
}

TEST_F(PropsTest, AnEaseNameIsReadFromTextAndAnUnknownOneRefusesTheFile) {
    // Goes through the engine's own list and writes each name with EaseName, so an ease added to
    // that list is covered without a change here.
    for (engine::Ease ease : engine::kAllEases) {
        // The innermost braces are name and value pairs, the next level makes them an object and
        // the one outside it a list of one, the shape the loader reads for objects and components.
        const nlohmann::json scene = {
            {"objects", {{{"name", "Saw"},
                          {"components", {{{"type", "AutoLooper"}, {"Ease", std::string(engine::EaseName(ease))}}}}}}}};
        engine::FileLoadResult loaded = engine::LoadDocumentAsTemplates(world, scene, "saw.json");
        ASSERT_TRUE(loaded.Ok()) << loaded.error;
        // Read straight from the template, which is never promoted, so the repeated name Saw does
        // not get in the way.
        EXPECT_EQ(loaded.roots[0]->GetComponent<AutoLooper>()->Ease, ease) << engine::EaseName(ease);
    }
    const nlohmann::json bad = nlohmann::json::parse(
        R"({"objects": [{"name": "Saw", "components": [{"type": "AutoLooper", "Ease": "Wobbly"}]}]})");
    engine::FileLoadResult refused = engine::LoadDocumentAsTemplates(world, bad, "saw.json");
    EXPECT_FALSE(refused.Ok());
    // The error has to name the field at fault, so that whoever wrote the scene can find it.
    EXPECT_NE(refused.error.find("Ease"), std::string::npos) << refused.error;
}

TEST_F(PropsTest, AConfiguredPunchButtonAndPuncherSurviveACopy) {
    const nlohmann::json scene = nlohmann::json::parse(R"({"objects": [
      {"name": "Trap", "components": [], "children": [
        {"name": "Spring", "scale": [0.3, 1, 1]},
        {"name": "Puncher", "position": [2, 0, 0], "components": [
          {"type": "Puncher", "_spring": "Trap/Spring", "_speed": 0.5, "_maxLeftPoint": 1}]},
        {"name": "Button", "components": [{"type": "PunchButton", "_puncher": "Trap/Puncher"}]}]}
    ]})");
    engine::FileLoadResult loaded = engine::LoadDocumentAsTemplates(world, scene, "trap.json");
    ASSERT_TRUE(loaded.Ok()) << loaded.error;
    // Copied from a template that stays in the world, so both sets of objects exist at once and a
    // reference to the wrong one can be told apart.
    SceneObject* copy = world.Instantiate(*loaded.roots[0]);
    auto* puncher = copy->GetTransform().Find("Puncher")->Object()->GetComponent<Puncher>();
    auto* button = copy->GetTransform().Find("Button")->Object()->GetComponent<PunchButton>();
    // References inside the copied tree have to be redirected to the copy's own objects. Kept as
    // they were, they would make this button work the template's puncher.
    EXPECT_EQ(button->_puncher.Get(), puncher) << "the copy's button works the copy's puncher";
    EXPECT_EQ(puncher->_spring.Get(), copy->GetTransform().Find("Spring")->Object());
    EXPECT_EQ(puncher->_speed, 0.5f);
    // Shows that the copy saved its starting values from its own spring and position, which it
    // needs in order to return to rest.
    EXPECT_FLOAT_EQ(puncher->SpringStartScaleX(), 0.3f);
    EXPECT_FLOAT_EQ(puncher->StartPosX(), 2.0f);
}

}  // namespace
