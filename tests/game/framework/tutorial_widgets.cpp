// The tutorial widgets on the game clock: the hint's directions in list order
// and at random (a start direction that is not allowed, a single one, two that
// alternate), how far and how long a slide goes, a hint with no direction that
// never moves, the caption's blink and its hold, and scene data without
// positive durations refused at load.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "engine/core/log.hpp"
#include "engine/core/random.hpp"
#include "engine/core/world.hpp"
#include "engine/data/scene_file.hpp"
#include "engine/ui/canvas_group.hpp"
#include "game/game_setup.hpp"
#include "game/framework/direction_control.hpp"
#include "game/framework/text_tutorial.hpp"
#include "tests/support/recorder.hpp"

using Morvo::Visual::UI::Direction;
using Morvo::Visual::UI::DirectionControl;
using Morvo::Visual::UI::TextTutorial;

namespace {

// Drives a world by hand in steps of a sixtieth of a second and reads the result off the hint's
// local position and the caption's alpha. SlidesOut turns the position into a list of directions,
// which the parameterized cases and the seed test compare with the expected order; the other
// motion tests sample it at chosen frames. The component's fields are set before the first step.
// The refused cases go another way: they write a small scene file, load it and read the captured
// log, without a single step.
constexpr float kFrame = 1.0f / 60.0f;

// The direction of each slide out, in order, over `slides` of them: read from where
// the hint stands at the far end of each one.
std::vector<Direction> SlidesOut(engine::World& world, DirectionControl& hint, int slides) {
    // A slide is listed when the hint is back, not when it leaves, so n entries need n whole
    // trips: about n seconds at a timeTranslation of 0.5.
    std::vector<Direction> shown;
    bool away = false;
    glm::vec2 farthest(0.0f);
    while (static_cast<int>(shown.size()) < slides) {
        world.Step(kFrame);
        const glm::vec2 at = glm::vec2(hint.GetTransform().LocalPosition());
        // The limit of 1 is less than one frame's travel (50 units in 30 frames, about 1.67), so
        // the first moving frame already counts as away, and only a frame at or near rest counts
        // as back.
        if (glm::length(at) > 1.0f) {
            away = true;
            if (glm::length(at) > glm::length(farthest)) farthest = at;
        } else if (away) {
            away = false;
            // Down is what remains after the other three, so this sorts only slides along one
            // axis. The far point is more than 1 away here, so on such a slide one coordinate is
            // well past 0.5.
            shown.push_back(farthest.x > 0.5f ? Direction::Right
                            : farthest.x < -0.5f ? Direction::Left
                            : farthest.y > 0.5f ? Direction::Up
                                                : Direction::Down);
            // Without this reset a second slide of the same length would never replace the old far
            // point, because only a strictly greater distance does.
            farthest = glm::vec2(0.0f);
        }
        // A hint that stops moving would keep the loop going for ever. After 60 s of game time the
        // list is returned short, and the caller's comparison fails on it.
        if (world.Time().time > 60.0) break;
    }
    return shown;
}

class TutorialWidgetsTest : public ::testing::Test {
protected:
    DirectionControl* AddHint(bool up, bool down, bool left, bool right, Direction start, bool random) {
        engine::SceneObject* object = world.CreateObject("Hand");
        auto* hint = object->AddComponent<DirectionControl>();
        hint->up = up;
        hint->down = down;
        hint->left = left;
        hint->right = right;
        hint->direction = start;
        hint->isRandom = random;
        // Half a second each way, so one slide is 30 frames out and 30 back.
        hint->timeTranslation = 0.5f;
        return hint;
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) world.Step(kFrame);
    }
    glm::vec2 At(const DirectionControl& hint) const { return glm::vec2(hint.GetTransform().LocalPosition()); }

    engine::World world;
};

struct DirectionsCase {
    const char* name;
    bool up, down, left, right;
    Direction start;
    bool random;
    // Its length also sets how many slides the test waits for.
    std::vector<Direction> shown;
};

class HintDirections : public TutorialWidgetsTest, public ::testing::WithParamInterface<DirectionsCase> {};

TEST_P(HintDirections, OneSlideOutAndBackEach) {
    const DirectionsCase& c = GetParam();
    world.RandomState().Seed(7);
    DirectionControl* hint = AddHint(c.up, c.down, c.left, c.right, c.start, c.random);
    EXPECT_EQ(SlidesOut(world, *hint, static_cast<int>(c.shown.size())), c.shown);
}

using D = Direction;
// The rows in order follow the cycle Up, Left, Down, Right without the directions that are not
// allowed. A start outside the allowed ones is still shown once, and the second allowed entry
// follows it, not the first: with Left, Down and Right allowed, Up is followed by Down, Right,
// Left, Down. With Left alone the place wraps round to Left. With two allowed, no direction comes
// twice running, so the random row has to alternate.
INSTANTIATE_TEST_SUITE_P(
    Hints, HintDirections,
    ::testing::Values(
        DirectionsCase{"AllInListOrder", true, true, true, true, D::Up, false, {D::Up, D::Left, D::Down, D::Right, D::Up, D::Left}},
        DirectionsCase{"OnlyRightInOrder", false, false, false, true, D::Right, false, {D::Right, D::Right, D::Right}},
        DirectionsCase{"OnlyRightAtRandom", false, false, false, true, D::Right, true, {D::Right, D::Right, D::Right}},
        DirectionsCase{"AStartNotAllowedThenPlaceOne", false, true, true, true, D::Up, false, {D::Up, D::Down, D::Right, D::Left, D::Down}},
        DirectionsCase{"AStartNotAllowedThenTheOnlyOne", false, false, true, false, D::Up, false, {D::Up, D::Left, D::Left}},
        DirectionsCase{"TwoAtRandomAlternate", true, false, false, true, D::Up, true, {D::Up, D::Right, D::Up, D::Right, D::Up, D::Right}}),
    [](const ::testing::TestParamInfo<DirectionsCase>& info) { return std::string(info.param.name); });

TEST_F(TutorialWidgetsTest, FromAStartNotAllowedTwoAtRandomAlternateWhateverTheDraws) {
    for (std::uint32_t seed : {1u, 2u, 3u, 4u}) {
        engine::World fresh;
        fresh.RandomState().Seed(seed);
        auto* hint = fresh.CreateObject("Hand")->AddComponent<DirectionControl>();
        // Down, left and the start direction stay at the component's own defaults. The
        // expectations below hold only while those are on, on and Up.
        hint->up = hint->right = false;
        hint->isRandom = true;
        hint->timeTranslation = 0.5f;
        const std::vector<Direction> shown = SlidesOut(fresh, *hint, 8);
        // SlidesOut can give up with a shorter list; stopping here keeps the indexes below in
        // range.
        ASSERT_EQ(shown.size(), 8u) << "seed " << seed;
        EXPECT_EQ(shown[0], D::Up) << "seed " << seed;
        for (std::size_t i = 1; i < shown.size(); ++i) {
            EXPECT_TRUE(shown[i] == D::Left || shown[i] == D::Down) << "seed " << seed;
            // Slide 1 follows the Up of the start and differs from it anyway, so the alternation
            // is compared from slide 2 on.
            if (i > 1) {
                EXPECT_NE(shown[i], shown[i - 1]) << "seed " << seed << " slide " << i;
            }
        }
    }
}

TEST_F(TutorialWidgetsTest, ASlideGoesItsDistanceInItsTimeAndComesBack) {
    DirectionControl* hint = AddHint(true, false, false, false, D::Up, false);
    Frames(15);
    EXPECT_NEAR(At(*hint).y, 25.0f, 0.01f) << "half way at 0.25 s";
    Frames(15);
    EXPECT_NEAR(At(*hint).y, 50.0f, 0.01f) << "out at 0.5 s";
    EXPECT_NEAR(At(*hint).x, 0.0f, 1e-6f);
    EXPECT_EQ(hint->GetTransform().LocalPosition().z, 0.0f);
    // This makes 63 frames, or 1.05 s: three frames past the whole trip, and the next slide must
    // not have set off yet.
    Frames(33);
    EXPECT_NEAR(glm::length(At(*hint)), 0.0f, 0.01f) << "back at rest just after 1 s";
}

TEST_F(TutorialWidgetsTest, AHintWithNoDirectionNeverMoves) {
    DirectionControl* hint = AddHint(false, false, false, false, D::Up, false);
    // A place away from the origin also shows that the hint is not put back to zero. The 120
    // frames would be enough for two whole slides.
    hint->GetTransform().SetLocalPosition({3.0f, 4.0f, 5.0f});
    Frames(120);
    EXPECT_EQ(hint->GetTransform().LocalPosition(), glm::vec3(3.0f, 4.0f, 5.0f));
}

TEST_F(TutorialWidgetsTest, TheCaptionFadesOutThenInAndHoldsWhenTheBlinkStops) {
    engine::SceneObject* object = world.CreateObject("Caption");
    auto* group = object->AddComponent<engine::CanvasGroup>();
    auto* blink = object->AddComponent<TextTutorial>();
    blink->canvasGroup = engine::Ref<engine::CanvasGroup>(group);
    blink->blinkTime = 1.0f;
    blink->isBlinking = true;
    Frames(30);
    EXPECT_NEAR(group->alpha, 0.5f, 0.01f) << "half faded at 0.5 s";
    Frames(30);
    EXPECT_NEAR(group->alpha, 0.0f, 0.01f) << "gone at 1 s";
    // One frame changes the alpha by about 0.017, so the wider tolerance leaves room for a frame
    // lost at the turn. The 31 frames of the next stretch do the same.
    Frames(30);
    EXPECT_NEAR(group->alpha, 0.5f, 0.03f) << "half back at 1.5 s";
    Frames(31);
    EXPECT_NEAR(group->alpha, 1.0f, 0.01f) << "whole at 2 s";
    // Twenty frames into the next fade the alpha is near 0.67, so the blink is stopped in the
    // middle of a fade and a caption that jumps back to whole would be noticed.
    Frames(20);
    blink->isBlinking = false;
    const float held = group->alpha;
    EXPECT_LT(held, 0.9f);
    Frames(60);
    EXPECT_EQ(group->alpha, held);
}

// ---------------------------------------------------------------- scene data

struct RefusedCase {
    const char* name;
    const char* component;
    // Pasted straight after the closing quote of the type, so it is either empty or starts with a
    // comma.
    const char* fields;  // JSON members of the component
    const char* field;
};

class RefusedWidget : public ::testing::TestWithParam<RefusedCase> {};

TEST_P(RefusedWidget, InOneLineNamingTheField) {
    game::RegisterGameComponents();
    const RefusedCase& c = GetParam();
    const std::string path = testing_support::MakeTempDir() + "/Tutorial.json";
    // The stream is a temporary that closes at the end of the statement, so the file is complete
    // before it is loaded. The CanvasGroup on the same object gives "#hint" something to point at,
    // which leaves the negative time as the only fault of that row.
    std::ofstream(path) << R"({"objects": [{"name": "Hint", "id": "hint", "components": [)"
                        << R"({"type": "CanvasGroup"}, {"type": ")" << c.component << "\"" << c.fields << "}]}]}";
    engine::World world;
    engine::LogCapture log;
    EXPECT_FALSE(engine::LoadSceneFile(world, path));
    // One fault gives exactly one error line, and the assert keeps the index below in range.
    ASSERT_EQ(log.Texts(engine::LogLevel::Error).size(), 1u);
    const std::string line = log.Texts(engine::LogLevel::Error)[0];
    for (const char* part : {"Tutorial.json", "Hint", c.component, c.field})
        EXPECT_NE(line.find(part), std::string::npos) << part << " in " << line;
}

// Each row has a single fault. The unknown direction, for instance, comes with a positive
// timeTranslation, so the error can only be about the direction.
INSTANTIATE_TEST_SUITE_P(
    Widgets, RefusedWidget,
    ::testing::Values(RefusedCase{"SlideTimeMissing", "DirectionControl", "", "timeTranslation"},
                      RefusedCase{"SlideTimeZero", "DirectionControl", R"(, "timeTranslation": 0)", "timeTranslation"},
                      RefusedCase{"BlinkTimeNegative", "TextTutorial", R"(, "canvasGroup": "#hint", "blinkTime": -1)", "blinkTime"},
                      RefusedCase{"BlinkWithoutGroup", "TextTutorial", R"(, "blinkTime": 0.5)", "canvasGroup"},
                      RefusedCase{"UnknownDirection", "DirectionControl", R"(, "timeTranslation": 1, "direction": "Sideways")", "direction"}),
    [](const ::testing::TestParamInfo<RefusedCase>& info) { return std::string(info.param.name); });

}  // namespace
