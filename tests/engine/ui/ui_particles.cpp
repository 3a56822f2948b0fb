// Confetti in the interface: where pieces start and which way they fly, how
// they fall, turn and fade, the cycles of a looping effect, the clear on
// hiding, and the same confetti for the same seed.
#include "engine/ui/ui_particles.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "engine/core/random.hpp"
#include "tests/engine/ui/ui_fixture.hpp"

using namespace engine;

namespace {

// Each test configures an effect on a hidden object, shows it, and reads the pieces it holds,
// mostly after advancing it by hand with Simulate. Showing the object starts the effect and emits
// its burst, while hiding it drops the pieces, so the order of setup and activation matters.
// Simulating directly keeps the elapsed time exact and independent of world frames. The effects
// hang under one canvas, made in the constructor.
class UiParticlesTest : public ui_testing::UiTest {
protected:
    UiParticlesTest() { canvas = MakeCanvas(); }

    // An effect on a 400 x 100 unit strip, set up before it is shown, as a scene load does.
    UiParticles* MakeEffect(const std::function<void(UiParticles&)>& setup, bool shown = true) {
        // The object is deactivated before the component is added; otherwise the effect would
        // start with its default settings before setup had run. With shown true, the last
        // activation starts it, so callers find the burst already there.
        SceneObject* object = Element("Confetti", RectOf(canvas), {400, 100}).Object();
        object->SetActive(false);
        auto* effect = object->AddComponent<UiParticles>();
        setup(*effect);
        object->SetActive(shown);
        return effect;
    }

    Canvas* canvas = nullptr;
};

TEST_F(UiParticlesTest, ABurstStartsInsideTheRectangleFlyingWithinTheSpread) {
    UiParticles* effect = MakeEffect([](UiParticles& e) {
        e.burst = 200;
        e.direction = 180.0f;  // down
        e.spread = 30.0f;
        e.startSpeed = 500.0f;
        e.speedVariation = 100.0f;
        e.colors = {Color{1, 0, 0}, Color{0, 0, 1}};
    });
    // No time has been simulated: the burst appears when the effect is shown.
    ASSERT_EQ(effect->Particles().size(), 200u);
    int reds = 0;
    for (const UiParticle& p : effect->Particles()) {
        // The strip is 400 x 100 around its centre, so positions lie within 200 and 50 units of
        // it.
        EXPECT_LE(std::abs(p.position.x), 200.0f);
        EXPECT_LE(std::abs(p.position.y), 50.0f);
        const float speed = glm::length(p.velocity);
        // 500 with a variation of 100 either way gives 400 to 600; the small slack is for
        // rounding.
        EXPECT_GE(speed, 400.0f - 1e-3f);
        EXPECT_LE(speed, 600.0f + 1e-3f);
        // Dividing by the speed leaves a unit vector, so the dot product with straight down is the
        // cosine of the angle between them.
        const float fromDown = glm::degrees(std::acos(glm::dot(p.velocity / speed, glm::vec2(0, -1))));
        EXPECT_LE(fromDown, 30.0f + 1e-3f);
        EXPECT_TRUE(p.color == (Color{1, 0, 0}) || p.color == (Color{0, 0, 1}));
        reds += p.color == Color{1, 0, 0};
    }
    // An even draw gives about 100 reds out of 200, so limits of 50 and 150 leave wide room for
    // chance.
    EXPECT_GT(reds, 50) << "both colours are drawn";
    EXPECT_LT(reds, 150);
    EXPECT_TRUE(effect->Particles().front().position != effect->Particles().back().position);
}

TEST_F(UiParticlesTest, PiecesFallUnderGravityAndDragHoldsThemToASteadyPace) {
    struct Case {
        const char* name;
        float drag;
    };
    for (const Case& c : {Case{"no drag", 0.0f}, Case{"drag", 2.0f}}) {
        SCOPED_TRACE(c.name);
        UiParticles* effect = MakeEffect([&](UiParticles& e) {
            e.burst = 1;
            e.spread = 0.0f;  // straight up
            e.startSpeed = 300.0f;
            e.gravity = {0.0f, -900.0f};
            e.drag = c.drag;
            // Far longer than the 6 s simulated, so the piece at index 0 is still alive when it is
            // read.
            e.startLifetime = 100.0f;
            e.maxSpin = 0.0f;
        });
        const glm::vec2 start = effect->Particles()[0].position;
        for (int i = 0; i < 600; ++i) effect->Simulate(0.01f);  // 6 s
        const UiParticle& p = effect->Particles()[0];
        EXPECT_NEAR(p.position.x, start.x, 1e-3f) << "straight up and down";
        if (c.drag == 0.0f) {
            // 300 - 900 * 6 = -5100 units per second.
            EXPECT_NEAR(p.velocity.y, 300.0f - 900.0f * 6.0f, 1.0f);
            // The exact path gives 1800 - 16200 = -14400. Moving in steps of 0.01 s can miss that
            // by 0.5 * 900 * 0.01 * 6 = 27 units, hence the tolerance of 30.
            EXPECT_NEAR(p.position.y - start.y, 300.0f * 6.0f - 0.5f * 900.0f * 36.0f, 30.0f);
        } else {
            // Speed settles where drag cancels gravity: 900 / 2 = 450 downwards. After 6 s at drag
            // 2 almost nothing of the starting speed is left.
            EXPECT_NEAR(p.velocity.y, -900.0f / c.drag, 5.0f) << "gravity over drag";
        }
        effect->Object()->SetActive(false);
    }
}

TEST_F(UiParticlesTest, PiecesTurnAtTheirSpinAndFadeOverTheLastQuarterOfTheirLife) {
    UiParticles* effect = MakeEffect([](UiParticles& e) {
        e.burst = 30;
        e.startLifetime = 2.0f;
        e.maxSpin = 90.0f;
    });
    bool someTurn = false;
    for (const UiParticle& p : effect->Particles()) {
        EXPECT_LE(std::abs(p.spin), 90.0f);
        someTurn = someTurn || p.spin != 0.0f;
    }
    EXPECT_TRUE(someTurn);
    effect->Simulate(1.0f);
    const UiParticle first = effect->Particles()[0];
    // Pieces start at angle 0, so after one second the angle equals the spin in degrees.
    EXPECT_NEAR(first.angle, first.spin * 1.0f, 1e-3f);
    EXPECT_FLOAT_EQ(first.Fade(), 1.0f);
    effect->Simulate(0.5f);  // 1.5 s of 2: the fade begins
    EXPECT_NEAR(effect->Particles()[0].Fade(), 1.0f, 1e-4f);
    effect->Simulate(0.25f);
    // At 1.75 s of 2, 0.25 s remain of a fade lasting 0.5 s, so half the opacity is left.
    EXPECT_NEAR(effect->Particles()[0].Fade(), 0.5f, 1e-4f);
    // The steps add up to exactly 2 s, and a piece that reaches its lifetime is removed in that
    // same step.
    effect->Simulate(0.25f);
    EXPECT_TRUE(effect->Particles().empty()) << "gone at the end of their lifetime";
}

TEST_F(UiParticlesTest, APieceIsItsSizeAroundItsPositionTurnedByItsAngle) {
    UiParticles* effect = MakeEffect([](UiParticles& e) { e.startSize = {40, 80}; });
    // Built by hand and never emitted: CornersOf takes the size from the effect, and the position
    // and angle from the piece.
    UiParticle piece;
    piece.position = {100, -200};
    const auto upright = effect->CornersOf(piece);
    // Half of 40 x 80 is 20 x 40, so the lower left corner is (100 - 20, -200 - 40). Index 2 is
    // the corner opposite.
    EXPECT_EQ(upright[0], glm::vec2(80, -240));
    EXPECT_EQ(upright[2], glm::vec2(120, -160));
    piece.angle = 90.0f;  // a quarter turn lays it on its side
    const auto turned = effect->CornersOf(piece);
    // A positive angle turns counterclockwise, taking an offset (x, y) to (-y, x). The lower left
    // offset (-20, -40) becomes (40, -20), which puts corner 0 at (140, -220); the corner order is
    // kept.
    const glm::vec2 want[4] = {{140, -220}, {60, -220}, {60, -180}, {140, -180}};
    for (int i = 0; i < 4; ++i) {
        EXPECT_NEAR(turned[static_cast<std::size_t>(i)].x, want[i].x, 1e-3f) << i;
        EXPECT_NEAR(turned[static_cast<std::size_t>(i)].y, want[i].y, 1e-3f) << i;
    }
}

TEST_F(UiParticlesTest, ALoopingEffectBurstsEachCycleAndHidingItClearsIt) {
    UiParticles* effect = MakeEffect([](UiParticles& e) {
        e.burst = 3;
        e.rate = 10.0f;
        e.duration = 1.0f;
        e.loop = true;
        e.startLifetime = 100.0f;
    });
    for (int i = 0; i < 10; ++i) effect->Simulate(0.25f);
    // 2.5 s: cycles started at 0, 1 and 2 s (3 bursts of 3) and 25 from the rate.
    EXPECT_EQ(effect->Particles().size(), 34u);

    effect->Object()->SetActive(false);
    EXPECT_TRUE(effect->Particles().empty());
    EXPECT_FALSE(effect->IsPlaying());
    effect->Object()->SetActive(true);
    // Just the burst: no time has passed for the rate to add pieces.
    EXPECT_EQ(effect->Particles().size(), 3u) << "shown again: a new burst";
}

TEST_F(UiParticlesTest, TheSameSeedGivesTheSameConfetti) {
    auto confetti = [&] {
        // Seeded inside the lambda, so both runs draw from the same point in the random sequence.
        Random::InitState(42);
        UiParticles* effect = MakeEffect([](UiParticles& e) {
            e.burst = 20;
            e.colors = {Color{1, 0, 0}, Color{0, 1, 0}, Color{0, 0, 1}};
        });
        effect->Simulate(0.5f);
        // Copied out before the effect is hidden, because hiding clears its pieces.
        std::vector<UiParticle> pieces = effect->Particles();
        effect->Object()->SetActive(false);
        return pieces;
    };
    const std::vector<UiParticle> first = confetti(), second = confetti();
    ASSERT_EQ(first.size(), second.size());
    for (std::size_t i = 0; i < first.size(); ++i) {
        // Compared without tolerance, since equal draws and equal steps must give identical
        // floats.
        EXPECT_EQ(first[i].position, second[i].position);
        EXPECT_EQ(first[i].velocity, second[i].velocity);
        EXPECT_EQ(first[i].angle, second[i].angle);
        EXPECT_TRUE(first[i].color == second[i].color);
    }
}

TEST_F(UiParticlesTest, ConfettiTakesNoPress) {
    MakeEffect([](UiParticles& e) { e.burst = 5; });
    // This is the centre of the 540 x 960 screen, where the strip lies, so an effect that took
    // presses would be hit.
    EXPECT_TRUE(events.Raycast({270, 480}).empty());
}

}  // namespace
