// ObjectPool: the free copies of one template, handed out and taken back so
// that pickups, coin icons and effects are not created and destroyed each time.
//
// The pool only keeps references. Its copies are ordinary scene objects, so a
// reload of the main scene (or anyone's Destroy) can take them away: every
// operation first drops the copies that no longer exist, and a pool that has
// lost all its copies simply makes new ones from its template.
#pragma once

#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/ref.hpp"
#include "engine/core/scene_object.hpp"

class PoolHelper;

namespace Halvane::Scripts::Pooling {

class ObjectPool {
public:
    // Keeps `entityToPool` as the template and makes `initialSize` inactive copies
    // of it (none for 0 or less). A live scene object is kept as a private
    // template copy, so the pool outlives the scene it came from.
    ObjectPool(engine::SceneObject* entityToPool, int initialSize);
    ObjectPool(const ObjectPool&) = delete;
    ObjectPool& operator=(const ObjectPool&) = delete;

    // Hands out a copy at the world origin, identity rotation.
    engine::SceneObject* Get();
    // Hands out a copy at `position` (world units), identity rotation.
    engine::SceneObject* Get(glm::vec3 position);
    // Hands out the most recently freed copy (or a new one), active, at a world
    // position and rotation; null only when no copy is free and the template is gone.
    engine::SceneObject* Get(glm::vec3 position, glm::quat rotation);
    // True when at least one free copy is ready.
    bool HasFreeInstance() const;
    // Gives a copy back: deactivated, unparented, free. A free copy, a destroyed
    // object or a template is left alone. An emptied parent named "...Root..."
    // with a Die component is destroyed.
    void Free(engine::SceneObject* object);
    // Gives back every copy this pool ever handed out, in the order first handed out.
    void FreeAll();

    // Number of free copies.
    int FreeCount() const;
    // Whether the object is one of the free copies.
    bool IsFree(const engine::SceneObject* object) const;
    // The template new copies are made from; null once it was destroyed.
    engine::SceneObject* Template() const;

    // Why a file's count of copies to make at once is refused ("" when it is not): below
    // 0 means nothing, and more copies than a scene file may hold objects is no pool.
    static std::string CheckCopies(int copies);

protected:
    std::vector<engine::Ref<engine::SceneObject>> FreeInstances;  // a stack: the back is handed out first
    engine::Ref<engine::SceneObject> EntityToPool;

private:
    friend class ::PoolHelper;
    // A pool whose template was destroyed takes the next object asked for under its key.
    void AdoptTemplate(engine::SceneObject* entity);
    // Makes `count` inactive copies and pushes them onto the free stack.
    void AddFreeCopies(int count);
    engine::SceneObject* NewCopy();
    void DropDestroyed();
    // The free stack's top, dropping copies destroyed while they waited; null when none is left.
    engine::SceneObject* PopFree();
    // Whether this pool knows the object as one of its free copies.
    bool MarkedFree(const engine::SceneObject* object) const;
    void MarkFree(const engine::SceneObject* object, bool free);
    // Notes a hand-out; true the first time this copy is handed out.
    bool MarkHandedOut(const engine::SceneObject* object);
    // Forgets copies that no longer exist, once the record has doubled since the last time,
    // so the bookkeeping stays as large as the pool at a constant cost per hand-out.
    void ForgetDestroyedNowAndThen();

    std::vector<engine::Ref<engine::SceneObject>> _instances;  // every copy handed out, each once
    // Each copy this pool has met, by its handle: whether it is free and whether it was ever
    // handed out. A hand-out and a give-back look themselves up here instead of walking the lists.
    static constexpr std::uint8_t kFree = 1, kHandedOut = 2;
    std::unordered_map<std::uint64_t, std::uint8_t> _known;
    std::size_t _knownAtLastSweep = 0;
    std::size_t _copiesMade = 0;
};

}  // namespace Halvane::Scripts::Pooling
