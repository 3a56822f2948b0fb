// MovingTreeBroadphase: Bullet's tree broadphase, where the objects a rule names
// (the colliders of pooled copies, the bodies) stay in the tree of moving
// objects. Stock Bullet sends an object that stood still for two steps to its
// tree of still objects, and back when it moves again, and each such change
// takes a node from the heap; a pooled copy rests while it waits in its pool
// and moves when it is taken out. Everything else settles as in Bullet: a
// level's pieces, once at rest, are not walked again each step.
// Internal to the physics world.
#pragma once

#include <btBulletCollisionCommon.h>

namespace engine {

class MovingTreeBroadphase : public btDbvtBroadphase {
public:
    // Whether an object stays in the moving tree even while it stands still.
    using KeepMovingRule = bool (*)(const btBroadphaseProxy& proxy);

    explicit MovingTreeBroadphase(KeepMovingRule keep) : _keep(keep) {}

    // Finds the pairs as Bullet does, after holding back the objects the rule keeps moving.
    void calculateOverlappingPairs(btDispatcher* dispatcher) override;
    // Moves an object of a world to where it is now and puts it among the moving ones, so that
    // its pairs are looked for afresh: one back from being parked may lie still among still
    // objects, which Bullet never pairs with each other.
    static void Restage(btCollisionWorld& world, btCollisionObject& object);

private:
    void HoldBackKeptObjects();

    KeepMovingRule _keep;
};

}  // namespace engine
