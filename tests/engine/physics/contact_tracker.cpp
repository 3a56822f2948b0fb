// The order of what one step reports: ends before starts, and each in the order the
// colliders joined the world, whatever order Bullet keeps its pairs in.
#include "engine/physics/physics_world.hpp"

#include <gtest/gtest.h>

#include "tests/engine/physics/physics_test_support.hpp"

using namespace engine;
using physics_test::Lines;

namespace {

class ContactOrderTest : public physics_test::PhysicsFixture {
protected:
    Lines HeardBy(const std::string& label) const {
        Lines heard;
        for (const std::string& line : journal)
            if (line.rfind(label + ":", 0) == 0) heard.push_back(line);
        return heard;
    }
};

TEST_F(ContactOrderTest, StartsOfOneStepComeInTheOrderTheCollidersJoined) {
    Make<SphereCollider>("Gate", {0, 0, 0}, true);
    BoxCollider* first = Make<BoxCollider>("First", {0.3f, 0, 0});
    BoxCollider* second = Make<BoxCollider>("Second", {-0.3f, 0, 0});
    Steps(2);
    EXPECT_EQ(HeardBy("Gate"), (Lines{"Gate:enter First", "Gate:enter Second"}));

    // Both leave, and come back in the other order: now the second has joined first.
    first->SetEnabled(false);
    second->SetEnabled(false);
    Steps(2);
    journal.clear();
    second->SetEnabled(true);
    first->SetEnabled(true);
    Steps(1);
    EXPECT_EQ(HeardBy("Gate"), (Lines{"Gate:enter Second", "Gate:enter First"}));
}

}  // namespace
