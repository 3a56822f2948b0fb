// Euler angles and directions in the engine's conventions: Y-up, left-handed
// (+z forward, +x right, +y up), angles in degrees. Euler angles (x, y, z)
// apply z first (roll about forward), then x (pitch about right), then y (yaw
// about up): q = angleAxis(y, up) * angleAxis(x, right) * angleAxis(z, forward).
// With these senses a positive yaw turns forward towards +x, a positive pitch
// tips forward down towards -y, and a positive roll turns +x towards +y.
#pragma once

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <glm/gtx/quaternion.hpp>

namespace engine {

// The rotation for Euler angles (degrees), applied z, then x, then y.
glm::quat QuatFromEuler(glm::vec3 degrees);
// Euler angles (degrees, each in [0, 360)) of a rotation; x is kept within
// [-90, 90] (so 270..360 for negative pitch). At x = ±90 (gimbal lock) z is 0
// and y carries the whole turn. QuatFromEuler of the result gives the rotation back.
glm::vec3 EulerFromQuat(glm::quat rotation);

glm::vec3 Forward(glm::quat rotation);  // the rotated +z (unit length for a unit quaternion)
glm::vec3 Right(glm::quat rotation);    // the rotated +x
glm::vec3 Up(glm::quat rotation);       // the rotated +y

// The shortest signed turn from angle a to angle b, in degrees, in (-180, 180].
float DeltaAngle(float a, float b);

// The rotation whose Forward is the direction forward and whose Up leans as
// close to up as it can. A zero forward gives the identity; a forward along up
// keeps +x as Right (pitching straight up or down).
glm::quat LookRotation(glm::vec3 forward, glm::vec3 up = {0.0f, 1.0f, 0.0f});

}  // namespace engine
