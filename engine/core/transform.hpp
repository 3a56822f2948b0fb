// Transform: local position, rotation and scale of a scene object, its parent
// and its ordered children. World values are derived from the parent chain.
// Y-up, left-handed (+z forward, +x right); angles in degrees; Euler angles
// apply z, then x, then y.
#pragma once

#include <string_view>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/component.hpp"

namespace engine {

enum class Space { Self, World };

class Transform : public Component {
public:
    // Local values, relative to the parent (world values for a root).
    glm::vec3 LocalPosition() const { return _localPosition; }
    void SetLocalPosition(glm::vec3 position);
    glm::quat LocalRotation() const { return _localRotation; }
    void SetLocalRotation(glm::quat rotation);
    glm::vec3 LocalEulerAngles() const;
    void SetLocalEulerAngles(glm::vec3 degrees);
    glm::vec3 LocalScale() const { return _localScale; }
    void SetLocalScale(glm::vec3 scale);
    void SetLocalPositionAndRotation(glm::vec3 position, glm::quat rotation);

    // World values.
    glm::vec3 Position() const;
    void SetPosition(glm::vec3 position);
    glm::quat Rotation() const;
    void SetRotation(glm::quat rotation);
    glm::vec3 EulerAngles() const;
    void SetEulerAngles(glm::vec3 degrees);
    // World scale, ignoring any skew from rotated non-uniform parents.
    glm::vec3 LossyScale() const;
    void SetPositionAndRotation(glm::vec3 position, glm::quat rotation);

    glm::vec3 Forward() const;  // +z of this transform in world space
    glm::vec3 Right() const;    // +x
    glm::vec3 Up() const;       // +y
    const glm::mat4& LocalToWorldMatrix() const;
    glm::mat4 WorldToLocalMatrix() const;
    glm::vec3 TransformPoint(glm::vec3 local_point) const;
    glm::vec3 InverseTransformPoint(glm::vec3 world_point) const;
    glm::vec3 TransformDirection(glm::vec3 local_direction) const;      // rotation only
    glm::vec3 InverseTransformDirection(glm::vec3 world_direction) const;

    // Moves by an offset in this transform's axes (Self) or world axes (World).
    void Translate(glm::vec3 offset, Space space = Space::Self);
    // Rotates by Euler angles (degrees) about this transform's axes or world axes.
    void Rotate(glm::vec3 degrees, Space space = Space::Self);
    void LookAt(glm::vec3 world_point, glm::vec3 world_up = {0, 1, 0});

    // Hierarchy.
    Transform* Parent() const { return _parent; }
    // Re-parents (null: becomes a root). With world_position_stays the world
    // pose is kept; otherwise the local values are kept. Refuses cycles.
    void SetParent(Transform* parent, bool world_position_stays = true);
    int ChildCount() const { return static_cast<int>(_children.size()); }
    Transform* GetChild(int index) const;
    const std::vector<Transform*>& Children() const { return _children; }
    int GetSiblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsFirstSibling() { SetSiblingIndex(0); }
    void SetAsLastSibling();
    Transform* Root();
    bool IsChildOf(const Transform* ancestor) const;  // true for itself too
    // Finds a descendant by a path of names ("Blades/Left").
    Transform* Find(std::string_view path) const;
    // A number that changes whenever this transform's world pose may have changed.
    std::uint64_t WorldVersion() const;
    // True for a user-interface rectangle's transform: lets the layout walk its tree
    // without asking every node for its type.
    bool IsRectangle() const { return _rectangle; }

protected:
    // Runs once the object is a live scene object: a loaded scene's templates made live, a copy
    // instantiated. A specialised transform joins its world's bookkeeping here.
    virtual void OnJoinedScene() {}
    // Runs once when the live object is destroyed, before its memory is let go.
    virtual void OnLeftScene() {}
    // Runs when the object becomes active in the hierarchy (true) or stops being so (false):
    // itself or an ancestor set active or inactive, a move under another parent, a template
    // made live. May repeat a state the transform already knows.
    virtual void OnActiveInHierarchy(bool /*active*/) {}
    bool _rectangle = false;

private:
    friend class SceneObject;
    friend class World;
    void MarkDirty();
    void DetachFromParent();

    glm::vec3 _localPosition{0.0f};
    glm::quat _localRotation{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 _localScale{1.0f};
    Transform* _parent = nullptr;
    std::vector<Transform*> _children;
    mutable glm::mat4 _localToWorld{1.0f};
    mutable bool _dirty = true;
    std::uint64_t _version = 0;
};

}  // namespace engine
