// Input: queued events become per-frame pointer, key and axis state.
#include "engine/input/input.hpp"

#include <gtest/gtest.h>

using namespace engine;

namespace {

// Each test gets a fresh world with the input system already added. World is declared first
// because members are built in declaration order and the input reference is bound by a call on it.
class InputTest : public ::testing::Test {
protected:
    // Queued events are read back only after this step, so each call marks one frame boundary.
    void Frame() { world.Step(1.0f / 60.0f); }
    World world;
    Input& input = world.AddSystem<Input>();
};

TEST_F(InputTest, APressAndReleaseQueuedTogetherAreSeenInTwoFrames) {
    input.QueuePointerPress({10, 20});
    // Both events are waiting before the first frame, yet the release shows only in the second.
    // Applied together, they would leave a quick tap with no frame in which the pointer is held.
    input.QueuePointerRelease({10, 20});
    Frame();
    EXPECT_TRUE(Input::GetPointerDown());
    EXPECT_TRUE(Input::GetPointer());
    EXPECT_FALSE(Input::GetPointerUp());
    EXPECT_EQ(Input::PointerPosition(), glm::vec2(10, 20));
    Frame();
    EXPECT_FALSE(Input::GetPointerDown());
    EXPECT_FALSE(Input::GetPointer());
    EXPECT_TRUE(Input::GetPointerUp());
    Frame();
    EXPECT_FALSE(Input::GetPointerUp()) << "released is true for one frame only";
}

TEST_F(InputTest, MovesWhileHeldGiveADelta) {
    input.QueuePointerPress({0, 0});
    Frame();
    input.QueuePointerMove({5, 0});
    // The delta covers the whole frame: from (0, 0) through (5, 0) to (8, 4) it is (8, 4), not the
    // last hop of (3, 4).
    input.QueuePointerMove({8, 4});
    Frame();
    EXPECT_TRUE(Input::GetPointer());
    EXPECT_EQ(Input::PointerDelta(), glm::vec2(8, 4));
}

TEST_F(InputTest, KeysAreDownForOneFrameAndHeldUntilReleased) {
    input.QueueKey("s", true);
    Frame();
    EXPECT_TRUE(Input::GetKeyDown("s"));
    EXPECT_TRUE(Input::GetKey("s"));
    Frame();
    EXPECT_FALSE(Input::GetKeyDown("s"));
    EXPECT_TRUE(Input::GetKey("s"));
    input.QueueKey("s", false);
    Frame();
    EXPECT_TRUE(Input::GetKeyUp("s"));
    EXPECT_FALSE(Input::GetKey("s"));
}

// Keys come and go in any order while others stay held; each keeps its own state.
TEST_F(InputTest, SeveralKeysHeldAtOnceEachKeepTheirOwnState) {
    for (const char* key : {"left", "a", "space", "up"}) input.QueueKey(key, true);
    Frame();
    input.QueueKey("a", false);  // from the middle of the held keys
    input.QueueKey("left", false);
    Frame();
    EXPECT_TRUE(Input::GetKeyUp("a"));
    EXPECT_TRUE(Input::GetKeyUp("left"));
    EXPECT_FALSE(Input::GetKey("a"));
    EXPECT_FALSE(Input::GetKey("left"));
    EXPECT_TRUE(Input::GetKey("space"));
    EXPECT_TRUE(Input::GetKey("up"));
    EXPECT_FALSE(Input::GetKeyDown("up")) << "pressed two frames ago";
    EXPECT_EQ(Input::GetAxisRaw("Horizontal"), 0.0f);
    // Both keys that pull left are up, so the horizontal axis rests at 0, while "up" is still held
    // and gives 1.
    EXPECT_EQ(Input::GetAxisRaw("Vertical"), 1.0f);

    input.QueueKey("left", true);  // back again, a name longer than the one it now sits beside
    input.QueueKey("space", false);
    Frame();
    EXPECT_TRUE(Input::GetKeyDown("left"));
    EXPECT_TRUE(Input::GetKeyUp("space"));
    EXPECT_FALSE(Input::GetKeyUp("a")) << "released is true for one frame only";
    EXPECT_EQ(Input::GetAxisRaw("Horizontal"), -1.0f);
    EXPECT_FALSE(Input::GetKey("space"));
    // Names must match whole: "left" is held here, and its prefix must not count as a key.
    EXPECT_FALSE(Input::GetKey("lef"));
    EXPECT_TRUE(Input::GetKey("up"));
}

TEST_F(InputTest, AxesFollowArrowsAndWasdAndEaseTowardTheKeys) {
    input.QueueKey("d", true);
    Frame();
    EXPECT_EQ(Input::GetAxisRaw("Horizontal"), 1.0f);
    // The eased axis moves 3 units per second, so one frame gives 0.05. Thirty more would reach
    // 1.55, so the exact 1 below also shows the clamp.
    EXPECT_NEAR(Input::GetAxis("Horizontal"), 3.0f / 60.0f, 1e-5f);
    for (int i = 0; i < 30; ++i) Frame();
    EXPECT_EQ(Input::GetAxis("Horizontal"), 1.0f);
    input.QueueKey("d", false);
    input.QueueKey("left", true);
    // Easing alone would only bring 1 down to 0.95 in this frame, so a negative value needs the
    // snap.
    Frame();
    EXPECT_EQ(Input::GetAxisRaw("Horizontal"), -1.0f);
    EXPECT_LT(Input::GetAxis("Horizontal"), 0.0f) << "a reversal snaps through zero";
    input.QueueKey("up", true);
    Frame();
    EXPECT_EQ(Input::GetAxisRaw("Vertical"), 1.0f);
    // An axis name that isn't known reads as 0 rather than failing.
    EXPECT_EQ(Input::GetAxisRaw("Sideways"), 0.0f);
}

}  // namespace
