/*
 * Records the object's pose in Awake and puts it back on Restore, which relies on Awake having
 * run.
 */
#include "game/runner/start_pose.hpp"

#include "engine/core/scene_object.hpp"
#include "engine/core/transform.hpp"
#include "engine/physics/rigidbody.hpp"

void StartPose::Awake() {
    _position = GetTransform().Position();
    _rotation = GetTransform().Rotation();
}

void StartPose::Restore() {
    GetTransform().SetPositionAndRotation(_position, _rotation);
    if (auto* body = GetComponent<engine::Rigidbody>()) {
        // Otherwise a shoved body would carry its old motion away from the restored pose.
        body->SetVelocity(glm::vec3(0.0f));
        body->SetAngularVelocity(glm::vec3(0.0f));
    }
}
