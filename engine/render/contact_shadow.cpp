/*
 * Derives the ground ellipse from the object's world matrix and the authored fields on each call,
 * keeping no state.
 */
#include "engine/render/contact_shadow.hpp"

#include <algorithm>

#include "engine/core/transform.hpp"

namespace engine {

ContactShadow::Patch ContactShadow::Shape() const {
    const glm::mat4 model = GetTransform().LocalToWorldMatrix();
    const glm::vec3 origin(model[3]);
    const float height = std::max(0.0f, origin.y - ground);
    // A fadeHeight of 0 or less skips the division and turns off both fading and widening.
    const float risen = fadeHeight > 0.0f ? std::clamp(height / fadeHeight, 0.0f, 1.0f) : 0.0f;
    const float grow = 1.0f + spread * risen;

    // The object's axes as they fall on the ground: seen from above, so their height drops out.
    auto flat = [](glm::vec3 v) { return glm::vec3(v.x, 0.0f, v.z); };
    // Left unnormalized, so the object's scale and any tilt carry into the ellipse.
    const glm::vec3 across = flat(glm::vec3(model[0])), along = flat(glm::vec3(model[2]));

    Patch patch;
    const glm::vec3 middle = origin + across * offset.x + along * offset.y;
    patch.centre = {middle.x, ground + kLift, middle.z};
    patch.halfWidth = across * (0.5f * size.x * grow);
    patch.halfDepth = along * (0.5f * size.y * grow);
    // With the default fields, 1 unit up gives risen 0.5, grow 1.3 and alpha 0.225.
    patch.alpha = std::clamp(opacity, 0.0f, 1.0f) * (1.0f - risen);
    return patch;
}

}  // namespace engine
