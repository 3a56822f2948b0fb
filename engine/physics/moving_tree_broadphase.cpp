#include "engine/physics/moving_tree_broadphase.hpp"

namespace engine {

void MovingTreeBroadphase::calculateOverlappingPairs(btDispatcher* dispatcher) {
    HoldBackKeptObjects();
    btDbvtBroadphase::calculateOverlappingPairs(dispatcher);
}

void MovingTreeBroadphase::Restage(btCollisionWorld& world, btCollisionObject& object) {
    // The box Bullet's own update gives a collision object: its shape's, widened by the contact threshold.
    btVector3 low, high;
    object.getCollisionShape()->getAabb(object.getWorldTransform(), low, high);
    const btVector3 slack(gContactBreakingThreshold, gContactBreakingThreshold, gContactBreakingThreshold);
    auto& broadphase = static_cast<MovingTreeBroadphase&>(*world.getBroadphase());
    broadphase.setAabbForceUpdate(object.getBroadphaseHandle(), low - slack, high + slack, world.getDispatcher());
}

// Bullet keeps the moving tree's objects in one list per stage; each pass steps on to the
// next stage and sends that stage's objects (the ones that did not move for a whole round of
// stages) to the tree of still objects. A kept object is handed to the stage being left
// first, so it is never among them. A few pointer writes per kept object per step, against a
// heap node each time one stops or starts.
void MovingTreeBroadphase::HoldBackKeptObjects() {
    const int due = (m_stageCurrent + 1) % STAGECOUNT;
    btDbvtProxy* next = nullptr;
    for (btDbvtProxy* p = m_stageRoots[due]; p; p = next) {
        next = p->links[1];
        if (!_keep(*p)) continue;
        // Out of the due list...
        if (p->links[0]) p->links[0]->links[1] = p->links[1];
        else m_stageRoots[due] = p->links[1];
        if (p->links[1]) p->links[1]->links[0] = p->links[0];
        // ...and to the front of the current one.
        btDbvtProxy*& current = m_stageRoots[m_stageCurrent];
        p->links[0] = nullptr;
        p->links[1] = current;
        if (current) current->links[0] = p;
        current = p;
        p->stage = m_stageCurrent;
    }
}

}  // namespace engine
