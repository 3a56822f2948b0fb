/*
 * All parts must find their bone or none are used: the first FindBone that fails ends the asking,
 * and the item keeps its whole mesh, as does an item with no parts.
 */
#include "game/runner/worn_on_bones.hpp"

#include <vector>

#include "engine/core/transform.hpp"
#include "engine/render/mesh_renderer.hpp"
#include "game/runner/bone_follower.hpp"

void WornOnBones::Start() {
    std::vector<BoneFollower*> parts;
    for (engine::Transform* child : GetTransform().Children())
        if (auto* part = child->Object()->GetComponent<BoneFollower>()) parts.push_back(part);
    _onBones = !parts.empty();
    for (BoneFollower* part : parts) _onBones = _onBones && part->FindBone();
    if (auto* whole = GetComponent<engine::MeshRenderer>()) whole->SetEnabled(!_onBones);
    for (BoneFollower* part : parts) part->Object()->SetActive(_onBones);
}
