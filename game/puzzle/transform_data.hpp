// TransformData: a transform's saved local position, rotation and scale, and
// Extensions: saving a transform into one and tweening it back.
#pragma once

#include <functional>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace engine {
class Transform;
}

struct TransformData {
    glm::vec3 initialPosition{0.0f};
    glm::quat initialRotation{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 initialScale{1.0f};

    template <class B> static void Reflect(B& t) {
        t.Field("initialPosition", &TransformData::initialPosition);
        t.Field("initialRotation", &TransformData::initialRotation);
        t.Field("initialScale", &TransformData::initialScale);
    }
};

struct Extensions {
    // Copies the transform's local position, rotation and scale into data.
    static void Save(engine::Transform& transform, TransformData& data);
    // Tweens, over t seconds at once: the world position to the saved position,
    // the local rotation and the local scale to the saved ones; action runs when
    // the scale tween completes.
    static void ResetTransform(engine::Transform& transform, const TransformData& data, float t,
                               std::function<void()> action);
};
