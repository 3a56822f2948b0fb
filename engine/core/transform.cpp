/*
 * Keeps the local pose of each node and derives world values from the parent chain on demand.
 * Setters write local fields and call MarkDirty, which invalidates the subtree; LocalToWorldMatrix
 * rebuilds the cached matrix when something reads it. World setters convert through the parent and
 * then use the local setters. Hierarchy edits keep the parent pointer, the sibling or root list
 * and the world's structure version in step, and SetParent also runs the activation changes a move
 * causes.
 */
#include "engine/core/transform.hpp"

#include <algorithm>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/log.hpp"
#include "engine/core/world.hpp"
#include "engine/math/euler.hpp"

namespace engine {

namespace {
// One counter serves all transforms, so the same version number is not handed out twice.
std::uint64_t g_versionCounter = 0;
}

// Descends the whole subtree even where a node is already dirty, because the descendants also need
// fresh version numbers.
void Transform::MarkDirty() {
    _dirty = true;
    _version = ++g_versionCounter;
    for (Transform* child : _children) child->MarkDirty();
}

void Transform::SetLocalPosition(glm::vec3 position) {
    _localPosition = position;
    MarkDirty();
}

void Transform::SetLocalRotation(glm::quat rotation) {
    // Keeps the quaternion at unit length, so repeated multiplication doesn't build up an error
    // that would distort the matrix.
    _localRotation = glm::normalize(rotation);
    MarkDirty();
}

glm::vec3 Transform::LocalEulerAngles() const { return EulerFromQuat(_localRotation); }
void Transform::SetLocalEulerAngles(glm::vec3 degrees) { SetLocalRotation(QuatFromEuler(degrees)); }

void Transform::SetLocalScale(glm::vec3 scale) {
    _localScale = scale;
    MarkDirty();
}

void Transform::SetLocalPositionAndRotation(glm::vec3 position, glm::quat rotation) {
    _localPosition = position;
    _localRotation = glm::normalize(rotation);
    MarkDirty();
}

// The parent's matrix is fetched recursively, so a dirty chain is rebuilt from the top down.
// Points are scaled, rotated, then moved: a child at local (1,0,0) under an unrotated root at
// (5,0,0) with scale 2 lands at (7,0,0). The returned reference is to the cache and changes with
// later rebuilds.
const glm::mat4& Transform::LocalToWorldMatrix() const {
    if (_dirty) {
        glm::mat4 local = glm::translate(glm::mat4(1.0f), _localPosition) * glm::mat4_cast(_localRotation) *
                          glm::scale(glm::mat4(1.0f), _localScale);
        _localToWorld = _parent ? _parent->LocalToWorldMatrix() * local : local;
        _dirty = false;
    }
    return _localToWorld;
}

glm::mat4 Transform::WorldToLocalMatrix() const { return glm::inverse(LocalToWorldMatrix()); }

glm::vec3 Transform::Position() const { return glm::vec3(LocalToWorldMatrix()[3]); }

void Transform::SetPosition(glm::vec3 position) {
    SetLocalPosition(_parent ? _parent->InverseTransformPoint(position) : position);
}

glm::quat Transform::Rotation() const { return _parent ? _parent->Rotation() * _localRotation : _localRotation; }

void Transform::SetRotation(glm::quat rotation) {
    SetLocalRotation(_parent ? glm::inverse(_parent->Rotation()) * rotation : rotation);
}

glm::vec3 Transform::EulerAngles() const { return EulerFromQuat(Rotation()); }
void Transform::SetEulerAngles(glm::vec3 degrees) { SetRotation(QuatFromEuler(degrees)); }

glm::vec3 Transform::LossyScale() const { return _parent ? _parent->LossyScale() * _localScale : _localScale; }

void Transform::SetPositionAndRotation(glm::vec3 position, glm::quat rotation) {
    if (_parent) {
        SetLocalPositionAndRotation(_parent->InverseTransformPoint(position), glm::inverse(_parent->Rotation()) * rotation);
    } else {
        SetLocalPositionAndRotation(position, rotation);
    }
}

glm::vec3 Transform::Forward() const { return Rotation() * glm::vec3(0, 0, 1); }
glm::vec3 Transform::Right() const { return Rotation() * glm::vec3(1, 0, 0); }
glm::vec3 Transform::Up() const { return Rotation() * glm::vec3(0, 1, 0); }

glm::vec3 Transform::TransformPoint(glm::vec3 p) const { return glm::vec3(LocalToWorldMatrix() * glm::vec4(p, 1.0f)); }
glm::vec3 Transform::InverseTransformPoint(glm::vec3 p) const {
    return glm::vec3(WorldToLocalMatrix() * glm::vec4(p, 1.0f));
}
glm::vec3 Transform::TransformDirection(glm::vec3 d) const { return Rotation() * d; }
glm::vec3 Transform::InverseTransformDirection(glm::vec3 d) const { return glm::inverse(Rotation()) * d; }

void Transform::Translate(glm::vec3 offset, Space space) {
    SetPosition(Position() + (space == Space::Self ? TransformDirection(offset) : offset));
}

void Transform::Rotate(glm::vec3 degrees, Space space) {
    glm::quat delta = QuatFromEuler(degrees);
    // Self puts the turn on the right of the local rotation, about the node's own axes; World puts
    // it on the left of the world rotation.
    if (space == Space::Self) SetLocalRotation(_localRotation * delta);
    else SetRotation(delta * Rotation());
}

void Transform::LookAt(glm::vec3 world_point, glm::vec3 world_up) {
    glm::vec3 direction = world_point - Position();
    // A target at the transform's own position has no direction to normalize, so the rotation
    // stays as it was.
    if (glm::length(direction) < 1e-6f) return;
    SetRotation(LookRotation(glm::normalize(direction), world_up));
}

Transform* Transform::GetChild(int index) const {
    if (index < 0 || index >= ChildCount()) return nullptr;
    return _children[static_cast<std::size_t>(index)];
}

// Leaves the node in neither a child list nor the root list, so the caller must link it again or
// be destroying it. Template roots aren't kept in the root list, so nothing is removed for them.
void Transform::DetachFromParent() {
    if (_parent) {
        ++GetWorld()._structureVersion;
        auto& siblings = _parent->_children;
        siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
        _parent = nullptr;
    } else if (!Object()->IsTemplate()) {
        GetWorld().RemoveRoot(*this);
    }
}

void Transform::SetParent(Transform* parent, bool world_position_stays) {
    if (parent == _parent) return;
    SceneObject* object = Object();
    // IsChildOf counts the node itself, so this also stops an object from becoming its own parent.
    if (parent && parent->IsChildOf(this)) {
        Log::Error("Can't parent " + object->Name() + " under its own child " + parent->Object()->Name(), object);
        return;
    }
    if (parent && parent->Object()->IsTemplate() != object->IsTemplate()) {
        Log::Error("Can't mix template and scene objects in one hierarchy: " + object->Name(), object);
        return;
    }
    // World values and the active state have to be read before the links change, since both come
    // from the old parent chain.
    const bool was_active = object->ActiveInHierarchy();
    const glm::vec3 position = Position();
    const glm::quat rotation = Rotation();
    const glm::vec3 scale = LossyScale();

    DetachFromParent();
    _parent = parent;
    ++GetWorld()._structureVersion;
    if (parent) parent->_children.push_back(this);
    else if (!object->IsTemplate()) GetWorld().AddRoot(*this);

    if (world_position_stays) {
        if (parent) {
            _localPosition = parent->InverseTransformPoint(position);
            _localRotation = glm::normalize(glm::inverse(parent->Rotation()) * rotation);
            glm::vec3 parent_scale = parent->LossyScale();
            // Divides out the parent's world scale: a world scale of 6 under a parent scale of 2
            // becomes 3 locally. A zero parent axis gives 0 instead of a division by zero.
            _localScale = glm::vec3(parent_scale.x != 0 ? scale.x / parent_scale.x : 0.0f,
                                    parent_scale.y != 0 ? scale.y / parent_scale.y : 0.0f,
                                    parent_scale.z != 0 ? scale.z / parent_scale.z : 0.0f);
        } else {
            _localPosition = position;
            _localRotation = rotation;
            _localScale = scale;
        }
    }
    MarkDirty();

    // Activation runs last, so the callbacks see the finished links and pose. A move between two
    // active parents triggers neither call.
    const bool now_active = object->ActiveInHierarchy();
    if (was_active && !now_active) GetWorld().DeactivateHierarchy(*object);
    if (!was_active && now_active) GetWorld().ActivateHierarchy(*object);
}

int Transform::GetSiblingIndex() const {
    const auto& siblings = _parent ? _parent->_children : GetWorld().Roots();
    auto it = std::find(siblings.begin(), siblings.end(), this);
    return it == siblings.end() ? 0 : static_cast<int>(it - siblings.begin());
}

void Transform::SetSiblingIndex(int index) {
    std::vector<Transform*>* siblings = nullptr;
    if (_parent) siblings = &_parent->_children;
    else if (!Object()->IsTemplate()) siblings = &GetWorld()._roots;
    if (!siblings) return;
    ++GetWorld()._structureVersion;
    siblings->erase(std::remove(siblings->begin(), siblings->end(), this), siblings->end());
    // Clamped after the removal, so the size no longer counts this node: with four siblings the
    // highest index is 3, which appends.
    index = std::clamp(index, 0, static_cast<int>(siblings->size()));
    siblings->insert(siblings->begin() + index, this);
}

void Transform::SetAsLastSibling() { SetSiblingIndex(1 << 30); }

Transform* Transform::Root() {
    Transform* t = this;
    while (t->_parent) t = t->_parent;
    return t;
}

bool Transform::IsChildOf(const Transform* ancestor) const {
    for (const Transform* t = this; t; t = t->_parent)
        if (t == ancestor) return true;
    return false;
}

// Takes one name per step: "Blades/Left" looks for Blades among the children, then Left under it.
// The first child with a matching name is followed without going back, so a second Blades holding
// the Left isn't tried. An empty path returns this transform.
Transform* Transform::Find(std::string_view path) const {
    const Transform* current = this;
    while (!path.empty()) {
        std::size_t slash = path.find('/');
        std::string_view name = path.substr(0, slash);
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
        const Transform* next = nullptr;
        for (Transform* child : current->_children)
            if (child->Object()->Name() == name) {
                next = child;
                break;
            }
        if (!next) return nullptr;
        current = next;
    }
    return const_cast<Transform*>(current);
}

std::uint64_t Transform::WorldVersion() const { return _version; }

}  // namespace engine
