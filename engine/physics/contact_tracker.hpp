// ContactTracker: the enter/exit bookkeeping on top of Bullet. Each step it
// asks the query world which pairs of colliders touch, keeps one state per
// touching pair, and queues an enter when a pair starts touching and an exit
// when it stops (or a collider leaves). Delivery tells both sides' components
// in queue order, checking each callback again just before it runs.
// Internal to PhysicsWorld.
#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <limits>
#if __has_include(<memory_resource>)
#include <memory_resource>
#define BOBBIN_POOLED_PAIRS 1
#endif
#include <unordered_map>
#include <vector>

#include <btBulletCollisionCommon.h>
#include <glm/glm.hpp>

#include "engine/core/component.hpp"
#include "engine/core/ref.hpp"
#include "engine/physics/collider.hpp"

namespace engine {

class ColliderSync;
struct ColliderProxy;

enum class PairKind : std::uint8_t { Trigger, Contact };

// One pair of colliders touching now.
struct PairState {
    Ref<Collider> a, b;  // a has the lower id
    ColliderProxy* proxyA = nullptr;
    ColliderProxy* proxyB = nullptr;
    PairKind kind = PairKind::Trigger;
    std::uint8_t delivered = 0;  // sides whose enter has started to be delivered
    std::uint32_t serial = 0;
    std::uint64_t pass = 0;      // the last overlap pass that saw it
    glm::vec3 point{0.0f};
    glm::vec3 normal{0.0f};      // towards a
};

// An enter or exit waiting to be delivered.
struct PendingEvent {
    PairKind kind = PairKind::Trigger;
    bool enter = false;
    bool done = false;
    std::uint8_t sides = 0;  // exits: the sides to tell
    std::uint32_t serial = 0;
    std::uint64_t key = 0;
    Ref<Collider> a, b;
    glm::vec3 point{0.0f};
    glm::vec3 normal{0.0f};  // towards a
};

// The deepest point of one pair's narrow-phase test.
struct Touch {
    float distance = std::numeric_limits<float>::infinity();
    glm::vec3 point{0.0f};
    glm::vec3 normal{0.0f};  // towards the pair's side a
};

class ContactTracker {
public:
    ContactTracker() = default;
    ContactTracker(const ContactTracker&) = delete;
    ContactTracker& operator=(const ContactTracker&) = delete;

    // Finds which pairs touch after this step's sync and queues the starts and ends.
    void FindOverlaps(ColliderSync& colliders);
    // Delivers every queued event; from inside a callback it leaves them to the running delivery.
    void DeliverEvents();
    // A collider is leaving: its pairs end, and their exits wait for the next delivery.
    void EndPairsOf(ColliderProxy& proxy);
    // A collider is gone: its pairs are dropped without a word.
    void ForgetPairsOf(ColliderProxy& proxy);
    // A collider is being destroyed: the waiting exits that name it are delivered now, while it can be named.
    void DeliverExitsOf(Collider& dying);
    // Drops every pair (the world is going away).
    void Clear() { _pairs.clear(); }

private:
#if BOBBIN_POOLED_PAIRS
    using PairMap = std::pmr::unordered_map<std::uint64_t, PairState>;
#else
    using PairMap = std::unordered_map<std::uint64_t, PairState>;
#endif

    void UpdatePair(ColliderSync& colliders, btBroadphasePair& pair);
    bool Narrow(ColliderSync& colliders, btBroadphasePair& pair, const btCollisionObject* side_a, Touch& out);
    void EndPair(PairMap::iterator it, std::vector<PendingEvent>& out);
    void EndPairsNotSeen();
    void QueueFoundEvents();
    void Deliver(const PendingEvent& event);
    void DeliverSide(PairKind kind, bool enter, const Ref<Collider>& self, const Ref<Collider>& other,
                     glm::vec3 point, glm::vec3 normal);

    // Pairs start and end all the time: their nodes come back to this pool
    // instead of the heap, so a warmed-up step does not allocate.
    // (A standard library without memory resources, Emscripten's, takes them from the heap.)
#if BOBBIN_POOLED_PAIRS
    std::pmr::unsynchronized_pool_resource _pairMemory;
    PairMap _pairs{&_pairMemory};
#else
    PairMap _pairs;
#endif
    std::vector<PendingEvent> _events;
    std::size_t _cursor = 0;
    bool _delivering = false;
    std::uint32_t _nextSerial = 1;
    std::uint64_t _pass = 0;
    btManifoldArray _manifolds;

    // Kept from step to step, filled afresh each time.
    std::vector<PendingEvent> _exits;
    std::vector<PendingEvent> _enters;
    std::vector<std::uint64_t> _endedKeys;
    std::vector<std::uint64_t> _leavingKeys;
    // The components to tell of one event, one list per nested delivery (a
    // callback that destroys a collider hears its exits inside the running one).
    std::deque<std::vector<Ref<Component>>> _receivers;
    std::size_t _receiverDepth = 0;
};

}  // namespace engine
