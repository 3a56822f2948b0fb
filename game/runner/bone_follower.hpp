// BoneFollower: a part of a worn item that moves with one of the wearer's
// joints rather than with the item: a shoe on a swinging leg, a trouser leg.
// `Bone` is a path below the wearer's model ("Rig/Body/Breath/Hips/LegL/Swing"),
// looked for from the part's parent upwards; the part's own local pose, as
// authored, is kept as its pose relative to that joint. Each frame, after the
// joints took their pose, the part is put there. A part whose joint is not
// found (the item shown on its own) stays where it is.
#pragma once

#include <string>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/component.hpp"
#include "engine/core/ref.hpp"
#include "engine/core/transform.hpp"

class BoneFollower : public engine::Component {
public:
    std::string Bone;

    void Awake() override;
    void LateUpdate() override;
    // The joint followed, looked for once; null when there is none above the part.
    engine::Transform* FindBone();

    template <class B> static void Reflect(B& t) { t.Field("Bone", &BoneFollower::Bone); }

private:
    engine::Ref<engine::Transform> _bone;
    bool _looked = false;
    glm::vec3 _offset{0.0f};
    glm::quat _turn{1.0f, 0.0f, 0.0f, 0.0f};
};
