// PhysicsWorld's queries: ray casts and sphere overlaps against the query world.
#include <algorithm>
#include <cmath>
#include <optional>
#include <vector>

#include "engine/core/scene_object.hpp"
#include "engine/physics/bullet_bridge.hpp"
#include "engine/physics/physics_world.hpp"
#include "engine/physics/physics_world_impl.hpp"

namespace engine {

namespace {

// Ray filter and collector: layers, triggers, and no collider that holds the ray's origin.
// A parked collider (switched off, its Bullet object kept in the world) is never hit.
struct RayCollector : btCollisionWorld::RayResultCallback {
    // What Bullet reports of one hit. The fraction runs from 0 at the ray's start to 1 at its end;
    // HitOf turns it into a distance.
    struct Hit {
        const btCollisionObject* object;
        float fraction;
        btVector3 normal;
    };
    RayCollector(glm::vec3 origin, unsigned mask, bool triggers, bool all)
        : origin(origin), mask(mask), triggers(triggers), all(all) {}

    // Bullet asks this before the exact shape test, and a collider turned away here cannot shorten
    // the ray or hide what lies behind it. It replaces Bullet's own group and mask filter. With
    // mask 8 (binary 1000), layer 3 passes, as 8 >> 3 is 1, and layer 2 does not, as 8 >> 2 is 2,
    // whose low bit is 0.
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        const auto* object = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        const ColliderProxy* p = ColliderSync::ProxyOf(object);
        if (p->parked || (!triggers && p->trigger)) return false;
        const int layer = p->collider->Object()->Layer();
        if (((mask >> layer) & 1u) == 0) return false;
        // Uses the proxy's stored position and rotation rather than the object's transform, so
        // transforms must be synced before the cast.
        return !ShapeContainsPoint(p->shapeDesc, p->position, p->rotation, origin);
    }

    btScalar addSingleResult(btCollisionWorld::LocalRayResult& result, bool normal_in_world) override {
        const btCollisionObject* object = result.m_collisionObject;
        // Some shapes report the normal in their own space; the object's rotation brings it into
        // the world.
        const btVector3 normal = normal_in_world ? result.m_hitNormalLocal
                                                 : object->getWorldTransform().getBasis() * result.m_hitNormalLocal;
        m_collisionObject = object;
        // Leaving m_closestHitFraction at its starting value keeps the ray at full length, so
        // farther hits are still reported. The order they come in is not by distance; CastRay
        // sorts them.
        if (all) {
            hits.push_back({object, result.m_hitFraction, normal});
            return m_closestHitFraction;
        }
        // Shortens the ray to this hit. Bullet then reports only nearer ones, which is why
        // `nearest` can be overwritten without a comparison.
        m_closestHitFraction = result.m_hitFraction;
        nearest = Hit{object, result.m_hitFraction, normal};  // kept without the heap: rays are cast every frame
        return result.m_hitFraction;
    }

    glm::vec3 origin;
    unsigned mask;
    bool triggers;
    bool all;
    std::vector<Hit> hits;        // every hit, when `all`
    std::optional<Hit> nearest;   // the nearest hit otherwise
};

// Gathers the colliders that touch a probe object, with the same parked, trigger and layer rules
// as the ray. One collider can be added several times, once per contact point, so the caller
// removes repeats.
struct SphereCollector : btCollisionWorld::ContactResultCallback {
    SphereCollector(const btCollisionObject* probe, unsigned mask, bool triggers)
        : probe(probe), mask(mask), triggers(triggers) {}

    bool needsCollision(btBroadphaseProxy* proxy) const override {
        const auto* object = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        // Must come before ProxyOf: the probe is a bare Bullet object with no collider behind it.
        if (object == probe) return false;
        const ColliderProxy* p = ColliderSync::ProxyOf(object);
        if (p->parked || (!triggers && p->trigger)) return false;
        return ((mask >> p->collider->Object()->Layer()) & 1u) != 0;
    }

    btScalar addSingleResult(btManifoldPoint& point, const btCollisionObjectWrapper* w0, int, int,
                             const btCollisionObjectWrapper* w1, int, int) override {
        // Bullet also reports points of shapes that are close but still apart, with a positive
        // distance. Zero, just touching, counts as an overlap.
        if (point.getDistance() > 0.0f) return 0;
        // The probe can be either side of the pair.
        const btCollisionObject* other = w0->getCollisionObject() == probe ? w1->getCollisionObject()
                                                                           : w0->getCollisionObject();
        found.push_back(ColliderSync::ProxyOf(other));
        return 0;
    }

    const btCollisionObject* probe;
    unsigned mask;
    bool triggers;
    std::vector<ColliderProxy*> found;
};

// The ray's unit direction and how far it is cast; false for a ray that can hit nothing.
bool AimRay(btCollisionWorld& query, glm::vec3 origin, glm::vec3 direction, float maxDistance, glm::vec3& unit,
            float& cast) {
    // Written as negated comparisons so that NaN fails too. An infinite maxDistance is accepted,
    // since the reach below bounds it.
    const float length = glm::length(direction);
    if (!(length > 0.0f) || !std::isfinite(length) || !(maxDistance > 0.0f) || query.getNumCollisionObjects() == 0)
        return false;
    unit = direction / length;
    // A very long ray loses float precision in Bullet: stop it just past everything there is.
    btVector3 low, high;
    query.getBroadphase()->getBroadphaseAabb(low, high);
    const glm::vec3 middle = (ToGlm(low) + ToGlm(high)) * 0.5f;
    // Distance to the middle of the world's box, plus half its diagonal, plus a margin of 1. For a
    // box from (0,0,0) to (2,4,4) and an origin at (0,0,0) that is 3 + 3 + 1 = 7, past the
    // farthest corner at 6; a maxDistance of 1000 is then cut to 7.
    const float reach = glm::distance(origin, middle) + glm::length(ToGlm(high) - ToGlm(low)) * 0.5f + 1.0f;
    cast = std::min(maxDistance, reach);
    return true;
}

// `cast` must be the length given to rayTest, not the caller's maxDistance: a fraction of 0.25 on
// a cast of 20 is a distance of 5. A zero normal cannot be normalized, so the hit then faces
// straight back along the ray.
RaycastHit HitOf(const RayCollector::Hit& hit, glm::vec3 origin, glm::vec3 unit, float cast) {
    const ColliderProxy* p = ColliderSync::ProxyOf(hit.object);
    RaycastHit out;
    out.distance = hit.fraction * cast;
    out.point = origin + unit * out.distance;
    out.normal = hit.normal.length2() > 0 ? ToGlm(hit.normal.normalized()) : -unit;
    out.collider = p->collider;
    out.object = p->collider->Object();
    return out;
}

// Casts one ray into the query world and keeps every hit, nearest first.
std::vector<RaycastHit> CastRay(btCollisionWorld& query, glm::vec3 origin, glm::vec3 direction, float maxDistance,
                                unsigned layerMask, bool includeTriggers) {
    std::vector<RaycastHit> hits;
    glm::vec3 unit;
    float cast = 0.0f;
    if (!AimRay(query, origin, direction, maxDistance, unit, cast)) return hits;
    RayCollector collector(origin, layerMask, includeTriggers, true);
    query.rayTest(ToBullet(origin), ToBullet(origin + unit * cast), collector);
    for (const RayCollector::Hit& hit : collector.hits) hits.push_back(HitOf(hit, origin, unit, cast));
    // Stable, so hits at equal distances stay in the order Bullet reported them.
    std::stable_sort(hits.begin(), hits.end(),
                     [](const RaycastHit& a, const RaycastHit& b) { return a.distance < b.distance; });
    return hits;
}

// Casts one ray into the query world and keeps its nearest hit, without touching the heap.
std::optional<RaycastHit> CastNearest(btCollisionWorld& query, glm::vec3 origin, glm::vec3 direction,
                                      float maxDistance, unsigned layerMask, bool includeTriggers) {
    glm::vec3 unit;
    float cast = 0.0f;
    if (!AimRay(query, origin, direction, maxDistance, unit, cast)) return std::nullopt;
    RayCollector collector(origin, layerMask, includeTriggers, false);
    query.rayTest(ToBullet(origin), ToBullet(origin + unit * cast), collector);
    if (!collector.nearest) return std::nullopt;
    return HitOf(*collector.nearest, origin, unit, cast);
}

}  // namespace

std::optional<RaycastHit> PhysicsWorld::RayCast(glm::vec3 origin, glm::vec3 direction, float maxDistance,
                                                unsigned layerMask, bool includeTriggers) {
    // Objects may have moved since the last physics step; without this the ray would meet their
    // old places.
    SyncTransforms();
    return CastNearest(_impl->colliders.Query(), origin, direction, maxDistance, layerMask, includeTriggers);
}

std::vector<RaycastHit> PhysicsWorld::RayCastAll(glm::vec3 origin, glm::vec3 direction, float maxDistance,
                                                 unsigned layerMask, bool includeTriggers) {
    SyncTransforms();
    return CastRay(_impl->colliders.Query(), origin, direction, maxDistance, layerMask, includeTriggers);
}

std::optional<RaycastHit> PhysicsWorld::RayCast(const Ray& ray, float maxDistance, unsigned layerMask,
                                                bool includeTriggers) {
    return RayCast(ray.origin, ray.direction, maxDistance, layerMask, includeTriggers);
}

std::vector<Collider*> PhysicsWorld::OverlapSphere(glm::vec3 center, float radius, unsigned layerMask,
                                                   bool includeTriggers) {
    std::vector<Collider*> found;
    // Refuses negative and NaN radii. Zero is allowed and is raised to kSmallestRadius below.
    if (!(radius >= 0.0f)) return found;
    SyncTransforms();
    // The ball and probe live on the stack and are never added to the query world, so the search
    // leaves nothing behind in it.
    btSphereShape ball(std::max(radius, kSmallestRadius));
    btCollisionObject probe;
    probe.setCollisionShape(&ball);
    probe.setWorldTransform(btTransform(btQuaternion::getIdentity(), ToBullet(center)));
    SphereCollector collector(&probe, layerMask, includeTriggers);
    _impl->colliders.Query().contactTest(&probe, collector);
    // Sorting by id brings repeats of a collider together, which std::unique needs, and gives a
    // result order that does not depend on memory addresses or on Bullet's traversal.
    std::sort(collector.found.begin(), collector.found.end(),
              [](const ColliderProxy* a, const ColliderProxy* b) { return a->id < b->id; });
    collector.found.erase(std::unique(collector.found.begin(), collector.found.end()), collector.found.end());
    for (ColliderProxy* p : collector.found) found.push_back(p->collider);
    return found;
}

}  // namespace engine
