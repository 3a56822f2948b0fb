/*
 * Holds a part at its authored pose relative to a joint, saved in Awake and reapplied in
 * LateUpdate.
 */
#include "game/runner/bone_follower.hpp"

void BoneFollower::Awake() {
    _offset = GetTransform().LocalPosition();
    _turn = GetTransform().LocalRotation();
}

engine::Transform* BoneFollower::FindBone() {
    if (!_looked) {
        // Set before the search, so a miss is final too: later calls return null without walking
        // the parents again.
        _looked = true;
        for (engine::Transform* up = GetTransform().Parent(); up && !_bone; up = up->Parent())
            if (engine::Transform* bone = up->Find(Bone)) _bone = bone;
    }
    return _bone.Get();
}

void BoneFollower::LateUpdate() {
    const engine::Transform* bone = FindBone();
    if (!bone) return;
    engine::Transform& transform = GetTransform();
    transform.SetPositionAndRotation(bone->TransformPoint(_offset), bone->Rotation() * _turn);
}
