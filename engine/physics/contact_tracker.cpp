#include "engine/physics/contact_tracker.hpp"

#include <algorithm>
#include <utility>

#include "engine/core/scene_object.hpp"
#include "engine/physics/body_simulation.hpp"
#include "engine/physics/bullet_bridge.hpp"
#include "engine/physics/collider_sync.hpp"
#include "engine/physics/contact_listener.hpp"
#include "engine/physics/rigidbody.hpp"

namespace engine {

namespace {

// Solid pairs count as touching from 1 cm apart and stay touching up to 2 cm,
// so a body resting on the floor doesn't flicker between enter and exit.
constexpr float kContactEnterDistance = 0.01f;
constexpr float kContactKeepDistance = 0.02f;

constexpr std::uint8_t kSideA = 1;
constexpr std::uint8_t kSideB = 2;

std::uint64_t PairKey(std::uint32_t a, std::uint32_t b) { return (static_cast<std::uint64_t>(a) << 32) | b; }

}  // namespace

// ---------------------------------------------------------------- overlaps

void ContactTracker::FindOverlaps(ColliderSync& colliders) {
    ++_pass;
    colliders.Query().computeOverlappingPairs();
    _exits.clear();
    _enters.clear();

    btBroadphasePairArray& array = colliders.Query().getPairCache()->getOverlappingPairArray();
    for (int i = 0; i < array.size(); ++i) UpdatePair(colliders, array[i]);

    EndPairsNotSeen();
    for (auto& p : colliders.Proxies()) p->changed = false;
    QueueFoundEvents();
}

void ContactTracker::UpdatePair(ColliderSync& colliders, btBroadphasePair& pair) {
    const auto* o0 = static_cast<const btCollisionObject*>(pair.m_pProxy0->m_clientObject);
    const auto* o1 = static_cast<const btCollisionObject*>(pair.m_pProxy1->m_clientObject);
    ColliderProxy* a = ColliderSync::ProxyOf(o0);
    ColliderProxy* b = ColliderSync::ProxyOf(o1);
    if (a->parked || b->parked) return;  // a pair Bullet keeps from before a collider was switched off
    if (a->id > b->id) std::swap(a, b);

    // Parts of one body, or of one object without a body, are one thing.
    if (a->body ? a->body == b->body : (!b->body && a->collider->Object() == b->collider->Object())) return;
    PairKind kind;
    if (a->trigger || b->trigger) kind = PairKind::Trigger;
    else if ((a->body && a->body->Simulated()) || (b->body && b->body->Simulated())) kind = PairKind::Contact;
    else return;

    const std::uint64_t key = PairKey(a->id, b->id);
    auto it = (a->pairCount > 0 && b->pairCount > 0) ? _pairs.find(key) : _pairs.end();
    if (!a->changed && !b->changed) {
        // Nothing moved or changed: the answer of the last pass still holds.
        if (it != _pairs.end() && it->second.kind == kind) it->second.pass = _pass;
        return;
    }

    Touch touch;
    bool overlapping = false;
    if (TestAabbAgainstAabb2(pair.m_pProxy0->m_aabbMin, pair.m_pProxy0->m_aabbMax, pair.m_pProxy1->m_aabbMin,
                             pair.m_pProxy1->m_aabbMax) &&
        Narrow(colliders, pair, &a->object, touch)) {
        if (kind == PairKind::Trigger) overlapping = touch.distance <= 0.0f;
        else {
            const bool touching = it != _pairs.end() && it->second.kind == kind;
            overlapping = touch.distance <= (touching ? kContactKeepDistance : kContactEnterDistance);
        }
    }
    if (!overlapping) return;

    if (it != _pairs.end() && it->second.kind != kind) {
        // A collider turned trigger (or back) mid-overlap: one overlap ends, the other begins.
        EndPair(it, _exits);
        it = _pairs.end();
    }
    if (it == _pairs.end()) {
        PairState state;
        state.a = a->ref;
        state.b = b->ref;
        state.proxyA = a;
        state.proxyB = b;
        state.kind = kind;
        state.serial = _nextSerial++;
        it = _pairs.emplace(key, state).first;
        ++a->pairCount;
        ++b->pairCount;
        PendingEvent enter;
        enter.kind = kind;
        enter.enter = true;
        enter.serial = state.serial;
        enter.key = key;
        enter.a = a->ref;
        enter.b = b->ref;
        _enters.push_back(enter);
    }
    it->second.pass = _pass;
    it->second.point = touch.point;
    it->second.normal = touch.normal;
}

bool ContactTracker::Narrow(ColliderSync& colliders, btBroadphasePair& pair, const btCollisionObject* side_a,
                            Touch& out) {
    auto* o0 = static_cast<btCollisionObject*>(pair.m_pProxy0->m_clientObject);
    auto* o1 = static_cast<btCollisionObject*>(pair.m_pProxy1->m_clientObject);
    btCollisionObjectWrapper w0(nullptr, o0->getCollisionShape(), o0, o0->getWorldTransform(), -1, -1);
    btCollisionObjectWrapper w1(nullptr, o1->getCollisionShape(), o1, o1->getWorldTransform(), -1, -1);
    if (!pair.m_algorithm)
        pair.m_algorithm = colliders.QueryDispatcher().findAlgorithm(&w0, &w1, nullptr, BT_CONTACT_POINT_ALGORITHMS);
    if (!pair.m_algorithm) return false;

    // The persistent points of earlier steps would outlive the real overlap:
    // every step asks afresh.
    _manifolds.resize(0);
    pair.m_algorithm->getAllContactManifolds(_manifolds);
    for (int i = 0; i < _manifolds.size(); ++i) _manifolds[i]->clearManifold();
    btManifoldResult result(&w0, &w1);
    pair.m_algorithm->processCollision(&w0, &w1, colliders.Query().getDispatchInfo(), &result);

    _manifolds.resize(0);
    pair.m_algorithm->getAllContactManifolds(_manifolds);
    bool found = false;
    for (int i = 0; i < _manifolds.size(); ++i) {
        const btPersistentManifold* manifold = _manifolds[i];
        const bool a_first = manifold->getBody0() == side_a;
        for (int c = 0; c < manifold->getNumContacts(); ++c) {
            const btManifoldPoint& point = manifold->getContactPoint(c);
            if (point.getDistance() >= out.distance) continue;
            found = true;
            out.distance = point.getDistance();
            out.point = (ToGlm(point.getPositionWorldOnA()) + ToGlm(point.getPositionWorldOnB())) * 0.5f;
            // Bullet's normal points from body 1 towards body 0.
            const glm::vec3 normal = ToGlm(point.m_normalWorldOnB);
            out.normal = a_first ? normal : -normal;
        }
    }
    return found;
}

void ContactTracker::EndPair(PairMap::iterator it, std::vector<PendingEvent>& out) {
    PairState& state = it->second;
    if (state.delivered) {
        PendingEvent exit;
        exit.kind = state.kind;
        exit.enter = false;
        exit.sides = state.delivered;
        exit.serial = state.serial;
        exit.key = it->first;
        exit.a = state.a;
        exit.b = state.b;
        exit.point = state.point;
        exit.normal = state.normal;
        out.push_back(exit);
    }
    --state.proxyA->pairCount;
    --state.proxyB->pairCount;
    _pairs.erase(it);
}

void ContactTracker::EndPairsNotSeen() {
    // In key order, so the exits come out the same way every run.
    _endedKeys.clear();
    for (const auto& [key, state] : _pairs)
        if (state.pass != _pass) _endedKeys.push_back(key);
    std::sort(_endedKeys.begin(), _endedKeys.end());
    for (std::uint64_t key : _endedKeys) EndPair(_pairs.find(key), _exits);
}

void ContactTracker::QueueFoundEvents() {
    // Ends first, so a collider leaving one trigger for the next hears it in that order. Starts
    // in key order too, like the ends: not in the order Bullet happens to hold its pairs, which
    // shifts as colliders come and go.
    for (PendingEvent& e : _exits) _events.push_back(std::move(e));
    std::sort(_enters.begin(), _enters.end(), [](const PendingEvent& a, const PendingEvent& b) { return a.key < b.key; });
    for (PendingEvent& e : _enters) {
        const PairState& state = _pairs.at(e.key);
        e.point = state.point;
        e.normal = state.normal;
        _events.push_back(std::move(e));
    }
}

void ContactTracker::EndPairsOf(ColliderProxy& proxy) {
    if (proxy.pairCount == 0) return;
    _leavingKeys.clear();
    for (const auto& [key, state] : _pairs)
        if (state.proxyA == &proxy || state.proxyB == &proxy) _leavingKeys.push_back(key);
    std::sort(_leavingKeys.begin(), _leavingKeys.end());
    for (std::uint64_t key : _leavingKeys) EndPair(_pairs.find(key), _events);
}

void ContactTracker::ForgetPairsOf(ColliderProxy& proxy) {
    if (proxy.pairCount == 0) return;
    for (auto it = _pairs.begin(); it != _pairs.end();) {
        if (it->second.proxyA == &proxy || it->second.proxyB == &proxy) {
            --it->second.proxyA->pairCount;
            --it->second.proxyB->pairCount;
            it = _pairs.erase(it);
        } else {
            ++it;
        }
    }
}

// ---------------------------------------------------------------- delivery

void ContactTracker::DeliverEvents() {
    if (_delivering) return;  // the running loop picks new events up
    _delivering = true;
    while (_cursor < _events.size()) {
        PendingEvent event = _events[_cursor];
        _events[_cursor].done = true;
        ++_cursor;
        if (!event.done) Deliver(event);
    }
    _events.clear();
    _cursor = 0;
    _delivering = false;
}

void ContactTracker::DeliverExitsOf(Collider& dying_collider) {
    const Ref<Collider> dying(&dying_collider);
    for (std::size_t i = _cursor; i < _events.size(); ++i) {
        if (_events[i].done || _events[i].enter) continue;
        if (_events[i].a.GetHandle() != dying.GetHandle() && _events[i].b.GetHandle() != dying.GetHandle()) continue;
        PendingEvent event = _events[i];
        _events[i].done = true;
        Deliver(event);
    }
}

void ContactTracker::Deliver(const PendingEvent& event) {
    if (!event.enter) {
        if (event.sides & kSideA) DeliverSide(event.kind, false, event.a, event.b, event.point, event.normal);
        if (event.sides & kSideB) DeliverSide(event.kind, false, event.b, event.a, event.point, -event.normal);
        return;
    }
    // An enter goes out only while its overlap lives. Both sides met in the same step, so
    // both hear it even when the first side's callback switches a collider off; the exit
    // that follows is owed to both, as every enter is matched by an exit.
    auto it = _pairs.find(event.key);
    if (it == _pairs.end() || it->second.serial != event.serial) return;
    it->second.delivered |= kSideA | kSideB;
    DeliverSide(event.kind, true, event.a, event.b, event.point, event.normal);
    DeliverSide(event.kind, true, event.b, event.a, event.point, -event.normal);
}

void ContactTracker::DeliverSide(PairKind kind, bool enter, const Ref<Collider>& self, const Ref<Collider>& other,
                                 glm::vec3 point, glm::vec3 normal) {
    Collider* collider = self.Get();
    if (!collider || !other) return;
    // A snapshot: callbacks may add, remove or destroy components as they go.
    if (_receiverDepth == _receivers.size()) _receivers.emplace_back();
    std::vector<Ref<Component>>& receivers = _receivers[_receiverDepth];
    receivers.clear();
    auto collect = [&receivers](const SceneObject& object) {
        const auto& components = object.Components();
        for (std::size_t i = 1; i < components.size(); ++i)
            if (components[i]->Alive() && dynamic_cast<ContactListener*>(components[i].get()))
                receivers.emplace_back(components[i].get());
    };
    collect(*collider->Object());
    if (Rigidbody* body = collider->AttachedBody(); body && body->Object() != collider->Object())
        collect(*body->Object());

    struct Nested {
        std::size_t& depth;
        explicit Nested(std::size_t& d) : depth(d) { ++depth; }
        ~Nested() { --depth; }
    } nested(_receiverDepth);
    for (const Ref<Component>& ref : receivers) {
        Component* component = ref.Get();
        Collider* mine = self.Get();
        Collider* theirs = other.Get();
        if (!mine || !theirs) return;
        if (!component || !component->IsActiveAndEnabled()) continue;
        auto* listener = dynamic_cast<ContactListener*>(component);
        if (kind == PairKind::Trigger) {
            if (enter) listener->OnTriggerEnter(*theirs);
            else listener->OnTriggerExit(*theirs);
        } else {
            const Collision collision{mine, theirs, point, normal};
            if (enter) listener->OnCollisionEnter(collision);
            else listener->OnCollisionExit(collision);
        }
    }
}

}  // namespace engine
