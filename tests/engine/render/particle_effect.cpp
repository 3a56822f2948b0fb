// Particle effects: bursts and rates, lifetimes, motion, shapes, and the
// clear on deactivation.
#include "engine/render/particle_effect.hpp"

#include <gtest/gtest.h>

#include <functional>

#include "engine/core/random.hpp"
#include "engine/core/world.hpp"
#include "engine/math/euler.hpp"

using namespace engine;

namespace {

// Runs particle effects through their life and checks the particles they hold. MakeEffect fills in
// the settings on an inactive object and then normally activates it, so a burst is already out
// when a test gets the pointer. Time then moves in one of two ways: Frames steps the whole world
// at 60 frames a second, subject to its time scale, while Simulate advances one effect by a chosen
// amount. IsPlaying tells whether the effect is still in its emission cycle; IsAlive stays true
// after that while particles remain.
class ParticleEffectTest : public ::testing::Test {
protected:
    // An effect whose settings are in place before it is switched on, as a scene load does.
    ParticleEffect* MakeEffect(const std::function<void(ParticleEffect&)>& setup, bool active = true) {
        SceneObject* object = world.CreateObject("CutParticle");
        // Off before the component is added, so that setup's values are in place when activation
        // starts the effect.
        object->SetActive(false);
        auto* effect = object->AddComponent<ParticleEffect>();
        setup(*effect);
        object->SetActive(active);
        return effect;
    }
    void Frames(int count) {
        for (int i = 0; i < count; ++i) world.Step(1.0f / 60.0f);
    }

    World world;
};

TEST_F(ParticleEffectTest, ABurstAppearsWhenSwitchedOnAndDiesAfterItsLifetime) {
    ParticleEffect* effect = MakeEffect([](ParticleEffect& e) {
        e.burst = 20;
        e.duration = 0.2f;
        e.startLifetime = 0.5f;
    });
    EXPECT_EQ(effect->Particles().size(), 20u);
    EXPECT_TRUE(effect->IsAlive());

    Frames(27);  // 0.45 s
    EXPECT_EQ(effect->Particles().size(), 20u);
    EXPECT_FALSE(effect->IsPlaying());  // the 0.2 s cycle is over; no loop
    EXPECT_TRUE(effect->IsAlive());
    EXPECT_NEAR(effect->Particles()[0].age, 27.0f / 60.0f, 1e-4f);

    // 33 frames in all. Both checks stay three frames away from the 0.5 s lifetime, so rounding in
    // the summed steps cannot tip them.
    Frames(6);  // 0.55 s
    EXPECT_TRUE(effect->Particles().empty());
    EXPECT_FALSE(effect->IsAlive());
}

TEST_F(ParticleEffectTest, RateAndBurstOfALoopingEffectAddUpPerCycle) {
    ParticleEffect* effect = MakeEffect([](ParticleEffect& e) {
        e.burst = 3;
        e.rate = 10.0f;
        e.duration = 1.0f;
        e.loop = true;
        e.startLifetime = 100.0f;
    });
    // The rate yields 10 * 0.25 = 2.5 particles a step, so the half must carry over; dropping it
    // would give 20 instead of 25.
    for (int i = 0; i < 10; ++i) effect->Simulate(0.25f);
    // 2.5 s: cycles started at 0, 1 and 2 s (3 bursts of 3) and 25 from the rate.
    EXPECT_EQ(effect->Particles().size(), 34u);
    EXPECT_TRUE(effect->IsPlaying());
}

TEST_F(ParticleEffectTest, ARateWithoutLoopStopsAtTheEndOfTheDuration) {
    ParticleEffect* effect = MakeEffect([](ParticleEffect& e) {
        e.rate = 8.0f;
        e.duration = 1.0f;
        e.startLifetime = 100.0f;
    });
    // Three seconds pass but only the first emits: 8 * 1 = 8. The long lifetime keeps them all, so
    // the size counts what was emitted.
    for (int i = 0; i < 12; ++i) effect->Simulate(0.25f);
    EXPECT_EQ(effect->Particles().size(), 8u);
    EXPECT_FALSE(effect->IsPlaying());
    EXPECT_TRUE(effect->IsAlive());
}

TEST_F(ParticleEffectTest, DeactivatingStopsAndClearsItAndReactivatingPlaysAgain) {
    ParticleEffect* effect = MakeEffect([](ParticleEffect& e) {
        e.burst = 12;
        e.loop = true;
    });
    Frames(3);
    effect->Object()->SetActive(false);
    EXPECT_TRUE(effect->Particles().empty());
    EXPECT_FALSE(effect->IsAlive());
    Frames(3);
    EXPECT_TRUE(effect->Particles().empty());

    effect->Object()->SetActive(true);
    // Activation emits a new burst before any step; 12 and not 24 shows that the old particles are
    // gone.
    EXPECT_EQ(effect->Particles().size(), 12u);
}

TEST_F(ParticleEffectTest, AnInactiveEffectWaitsUntilSwitchedOn) {
    ParticleEffect* effect = MakeEffect([](ParticleEffect& e) { e.burst = 5; }, false);
    Frames(2);
    EXPECT_TRUE(effect->Particles().empty());
    effect->Object()->SetActive(true);  // the rope's cut switches its effect on
    EXPECT_EQ(effect->Particles().size(), 5u);
}

TEST_F(ParticleEffectTest, StopKeepsTheLiveParticlesUnlessAskedToClear) {
    ParticleEffect* effect = MakeEffect([](ParticleEffect& e) {
        e.burst = 4;
        e.rate = 100.0f;
        e.loop = true;
        e.startLifetime = 10.0f;
    });
    effect->Stop();
    // At rate 100 this half second would add 50 particles if emission went on.
    effect->Simulate(0.5f);
    EXPECT_EQ(effect->Particles().size(), 4u);  // no more from the rate
    EXPECT_TRUE(effect->IsAlive());
    effect->Stop(true);
    EXPECT_FALSE(effect->IsAlive());
}

TEST_F(ParticleEffectTest, ParticlesMoveUnderGravityInScaledTime) {
    ParticleEffect* effect = MakeEffect([](ParticleEffect& e) {
        e.burst = 1;
        e.startSpeed = 0.0f;
        e.gravity = {0, -10, 0};
        e.startLifetime = 10.0f;
    });
    world.Time().timeScale = 0.5f;
    Frames(60);  // one real second, half a second of game time
    ASSERT_EQ(effect->Particles().size(), 1u);
    // Half a second at -10 gives a velocity of -5 and a drop of 1.25. Moving in steps can miss the
    // exact drop a little, hence the wider tolerance on position.
    EXPECT_NEAR(effect->Particles()[0].velocity.y, -5.0f, 1e-3f);
    EXPECT_NEAR(effect->Particles()[0].age, 0.5f, 1e-4f);
    EXPECT_NEAR(effect->Particles()[0].position.y, -0.5f * 10.0f * 0.25f, 0.05f);
}

TEST_F(ParticleEffectTest, ConeParticlesLeaveAlongTheObjectsForwardWithinTheAngle) {
    ParticleEffect* effect = MakeEffect([](ParticleEffect& e) {
        e.shape = ParticleShape::Cone;
        e.coneAngle = 10.0f;
        e.radius = 0.5f;
        e.burst = 200;
        e.startSpeed = 2.0f;
        // Placed during setup because the burst leaves on activation; the positions and velocities
        // checked below are in world space.
        e.GetTransform().SetPosition({0, 3, 0});
        e.GetTransform().SetRotation(QuatFromEuler({0, 90, 0}));  // forward is +x
    });
    ASSERT_EQ(effect->Particles().size(), 200u);
    for (const Particle& p : effect->Particles()) {
        EXPECT_NEAR(glm::length(p.velocity), 2.0f, 1e-4f);
        // The dot product of unit vectors is the cosine of the angle between them, so staying
        // within 10 degrees means at least cos 10, about 0.985.
        EXPECT_GE(glm::dot(glm::normalize(p.velocity), glm::vec3(1, 0, 0)), std::cos(glm::radians(10.0f)) - 1e-5f);
        EXPECT_NEAR(p.position.x, 0.0f, 1e-5f);  // on the disc across the forward axis
        EXPECT_LE(glm::length(p.position - glm::vec3(0, 3, 0)), 0.5f + 1e-5f);
    }
}

TEST_F(ParticleEffectTest, SphereParticlesSpreadEveryWay) {
    ParticleEffect* effect = MakeEffect([](ParticleEffect& e) {
        e.burst = 200;
        e.radius = 1.0f;
    });
    glm::vec3 lowest(1.0f), highest(-1.0f);
    for (const Particle& p : effect->Particles()) {
        const glm::vec3 d = glm::normalize(p.velocity);
        lowest = glm::min(lowest, d);
        highest = glm::max(highest, d);
        EXPECT_LE(glm::length(p.position), 1.0f + 1e-5f);
    }
    for (int axis = 0; axis < 3; ++axis) {
        // With evenly spread directions a component is uniform over -1 to 1, so one in ten falls
        // below -0.8; that 200 particles all miss it has a chance of 0.9^200, below one in a
        // billion.
        EXPECT_LT(lowest[axis], -0.8f);
        EXPECT_GT(highest[axis], 0.8f);
    }
}

TEST_F(ParticleEffectTest, ColoursArePickedFromTheList) {
    const Color red(1, 0, 0, 1), blue(0, 0, 1, 1);
    ParticleEffect* effect = MakeEffect([&](ParticleEffect& e) {
        e.burst = 60;
        e.startColor = {red, blue};
    });
    int reds = 0, blues = 0;
    for (const Particle& p : effect->Particles()) {
        if (p.color == red) ++reds;
        else if (p.color == blue) ++blues;
        else ADD_FAILURE() << "a colour not in the list";
    }
    EXPECT_GT(reds, 10);
    EXPECT_GT(blues, 10);
}

TEST_F(ParticleEffectTest, TheSameSeedEmitsTheSameParticles) {
    auto run = [&] {
        // Seeded before MakeEffect, since the burst draws its random numbers on activation. The
        // lambda returns a copy of the particles, so the second run cannot alter the first result.
        Random::InitState(1234);
        ParticleEffect* effect = MakeEffect([](ParticleEffect& e) {
            e.burst = 10;
            e.rate = 30.0f;
            e.radius = 0.3f;
            e.startColor = {Color(1, 0, 0, 1), Color(0, 1, 0, 1), Color(0, 0, 1, 1)};
        });
        for (int i = 0; i < 5; ++i) effect->Simulate(0.1f);
        return effect->Particles();
    };
    const std::vector<Particle> first = run();
    const std::vector<Particle> second = run();
    ASSERT_EQ(first.size(), second.size());
    for (std::size_t i = 0; i < first.size(); ++i) {
        EXPECT_EQ(first[i].position, second[i].position);
        EXPECT_EQ(first[i].velocity, second[i].velocity);
        EXPECT_EQ(first[i].color, second[i].color);
    }
}

TEST_F(ParticleEffectTest, EmissionStopsAtTheParticleCap) {
    ParticleEffect* effect = MakeEffect([](ParticleEffect& e) {
        e.burst = 50;
        // The cap cuts even a single burst short: 10 of the 50 appear.
        e.maxParticles = 10;
    });
    EXPECT_EQ(effect->Particles().size(), 10u);
}

}  // namespace
