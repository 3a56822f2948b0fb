// A bot's tap plan: the solver's winning order for each level, and why a level could not
// be loaded, kept by the plan that solved it and by no other.
#include "game/puzzle/tap_plan.hpp"

#include <gtest/gtest.h>

#include "game/game_setup.hpp"
#include "tests/support/scoped_state.hpp"

namespace {

class TapPlanTest : public ::testing::Test {
protected:
    void SetUp() override {
        game::RegisterGameComponents();
        ASSERT_TRUE(game::ReadGameLayerNames());
    }

    testing_support::ScopedLayerNames layers;
};

TEST_F(TapPlanTest, ALevelIsPlannedAsTheSolverWinsIt) {
    TapPlan plan;
    EXPECT_EQ(plan.Taps("Level0"), std::vector<std::string>{"Scissor_Red"});
    EXPECT_EQ(plan.Taps(0), plan.Taps("Level0"));
    EXPECT_EQ(plan.LoadError("Level0"), "");
}

TEST_F(TapPlanTest, ALevelThatDoesNotLoadHasNoTapsAndSaysWhy) {
    TapPlan plan;
    EXPECT_EQ(plan.LoadError("NoSuchLevel"), "");  // not solved yet
    EXPECT_TRUE(plan.Taps("NoSuchLevel").empty());
    EXPECT_EQ(plan.LoadError("NoSuchLevel"), "NoSuchLevel: no such template or file");
}

TEST_F(TapPlanTest, WhatOnePlanSolvedIsNotKnownToAnother) {
    TapPlan first;
    first.Taps("NoSuchLevel");
    TapPlan second;
    EXPECT_EQ(second.LoadError("NoSuchLevel"), "");
    EXPECT_TRUE(second.Taps("NoSuchLevel").empty());
    EXPECT_EQ(second.LoadError("NoSuchLevel"), "NoSuchLevel: no such template or file");
}

}  // namespace
