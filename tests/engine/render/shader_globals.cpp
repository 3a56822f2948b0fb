// The process-wide table of values every shader can read.
#include "engine/render/shader_globals.hpp"

#include <gtest/gtest.h>

using namespace engine;

namespace {

// The table outlives each test, so it is cleared before and after. Ids are not forgotten by that,
// so no test may expect a name to be new.
class ShaderGlobalsTest : public ::testing::Test {
protected:
    void SetUp() override { ShaderGlobals::Clear(); }
    void TearDown() override { ShaderGlobals::Clear(); }
};

TEST_F(ShaderGlobalsTest, AFloatSetByNameOrIdReadsBackBothWays) {
    const int id = ShaderGlobals::PropertyToId("_CurveStrength");
    EXPECT_EQ(ShaderGlobals::PropertyToId("_CurveStrength"), id);
    EXPECT_NE(ShaderGlobals::PropertyToId("_FogColor"), id);
    EXPECT_EQ(ShaderGlobals::IdToName(id), "_CurveStrength");

    // Asking for the id did not create a value, so the caller's fallback comes back.
    EXPECT_FLOAT_EQ(ShaderGlobals::GetFloat("_CurveStrength", -1.0f), -1.0f);  // nothing set yet
    ShaderGlobals::SetFloat(id, 0.01f);
    EXPECT_FLOAT_EQ(ShaderGlobals::GetFloat("_CurveStrength"), 0.01f);
    ShaderGlobals::SetFloat("_CurveStrength", -0.05f);
    EXPECT_FLOAT_EQ(ShaderGlobals::GetFloat(id), -0.05f);
}

TEST_F(ShaderGlobalsTest, EachNameHoldsOneKindAndAnotherKindReplacesIt) {
    ShaderGlobals::SetColor("_Tint", Color(1, 0, 0, 1));
    EXPECT_EQ(ShaderGlobals::GetColor("_Tint"), Color(1, 0, 0, 1));
    // A read of the wrong kind behaves as if nothing were set and returns the fallback; the colour
    // is not converted.
    EXPECT_FLOAT_EQ(ShaderGlobals::GetFloat("_Tint", 7.0f), 7.0f);
    EXPECT_TRUE(ShaderGlobals::Has("_Tint", ShaderGlobals::Kind::Color));

    // The new kind takes over the name's only slot, so the colour is gone afterwards and reads as
    // its fallback.
    ShaderGlobals::SetVector("_Tint", {1, 2, 3, 4});
    EXPECT_FALSE(ShaderGlobals::Has("_Tint", ShaderGlobals::Kind::Color));
    EXPECT_EQ(ShaderGlobals::GetVector("_Tint"), glm::vec4(1, 2, 3, 4));
    EXPECT_EQ(ShaderGlobals::GetColor("_Tint", Color::Clear()), Color::Clear());
}

TEST_F(ShaderGlobalsTest, AllListsWhatIsSetAndClearForgetsValuesButKeepsIds) {
    const int curve = ShaderGlobals::PropertyToId("_CurveStrength");
    // A name that has an id but no value must not appear in the list.
    ShaderGlobals::PropertyToId("_Unset");
    ShaderGlobals::SetFloat(curve, 0.02f);
    ShaderGlobals::SetColor("_Fog", Color(0.5f, 0.5f, 0.5f, 1));
    const auto all = ShaderGlobals::All();
    ASSERT_EQ(all.size(), 2u);
    EXPECT_EQ(all[0].name, "_CurveStrength");
    EXPECT_EQ(all[0].kind, ShaderGlobals::Kind::Float);
    // A float is kept in the x of the entry's four-part value.
    EXPECT_FLOAT_EQ(all[0].value.x, 0.02f);
    EXPECT_EQ(all[1].name, "_Fog");

    ShaderGlobals::Clear();
    EXPECT_TRUE(ShaderGlobals::All().empty());
    // Code may hold on to an id for the life of the process, so clearing must not hand out new
    // ones.
    EXPECT_EQ(ShaderGlobals::PropertyToId("_CurveStrength"), curve);
    // An id that was never given out yields an empty name, not a failure.
    EXPECT_EQ(ShaderGlobals::IdToName(9999), "");
}

}  // namespace
