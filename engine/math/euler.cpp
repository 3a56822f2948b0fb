#include "engine/math/euler.hpp"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace engine {

namespace {

constexpr double kPi = std::numbers::pi;
// Below this, cos(x) counts as zero: yaw and roll turn about the same axis and
// only their sum or difference is defined.
constexpr double kGimbalEpsilon = 1e-6;

// An angle in degrees wrapped into [0, 360), checked again after the rounding to float.
float Wrap360(double degrees) {
    double wrapped = std::fmod(degrees, 360.0);
    if (wrapped < 0.0) wrapped += 360.0;
    const float result = static_cast<float>(wrapped);
    return result >= 360.0f ? 0.0f : result;
}

double Degrees(double radians) { return radians * 180.0 / kPi; }

}  // namespace

glm::quat QuatFromEuler(glm::vec3 degrees) {
    const glm::dvec3 r = glm::radians(glm::dvec3(degrees));
    const glm::dquat yaw = glm::angleAxis(r.y, glm::dvec3(0.0, 1.0, 0.0));
    const glm::dquat pitch = glm::angleAxis(r.x, glm::dvec3(1.0, 0.0, 0.0));
    const glm::dquat roll = glm::angleAxis(r.z, glm::dvec3(0.0, 0.0, 1.0));
    return glm::quat(yaw * pitch * roll);
}

glm::vec3 EulerFromQuat(glm::quat rotation) {
    // Multiplying out q = yaw * pitch * roll in half angles gives
    //   w + x = (cos p + sin p) cos(Y - R)    y - z = (cos p + sin p) sin(Y - R)
    //   w - x = (cos p - sin p) cos(Y + R)    y + z = (cos p - sin p) sin(Y + R)
    // with p, Y, R the half pitch, yaw and roll. Reading the angles from these
    // pairs stays accurate right up to the gimbal poles, where a matrix
    // asin/atan2 read loses the yaw.
    const glm::dquat q(rotation);
    const double a = std::hypot(q.w + q.x, q.y - q.z);  // |cos p + sin p|, zero at pitch -90
    const double b = std::hypot(q.w - q.x, q.y + q.z);  // |cos p - sin p|, zero at pitch +90
    if (a + b == 0.0) return glm::vec3(0.0f);          // not a rotation

    const double scale = std::sqrt(a * a + b * b);  // sqrt(2) for a unit quaternion
    double pitch = Degrees(2.0 * std::atan2(a, b)) - 90.0;
    double yaw = 0.0;
    double roll = 0.0;
    if (b <= kGimbalEpsilon * scale) {
        pitch = 90.0;
        yaw = Degrees(2.0 * std::atan2(q.y - q.z, q.w + q.x));  // only yaw - roll is defined
    } else if (a <= kGimbalEpsilon * scale) {
        pitch = -90.0;
        yaw = Degrees(2.0 * std::atan2(q.y + q.z, q.w - q.x));  // only yaw + roll is defined
    } else {
        const double difference = 2.0 * std::atan2(q.y - q.z, q.w + q.x);
        const double sum = 2.0 * std::atan2(q.y + q.z, q.w - q.x);
        yaw = Degrees((sum + difference) / 2.0);
        roll = Degrees((sum - difference) / 2.0);
    }
    return {Wrap360(pitch), Wrap360(yaw), Wrap360(roll)};
}

glm::vec3 Forward(glm::quat rotation) { return rotation * glm::vec3(0.0f, 0.0f, 1.0f); }
glm::vec3 Right(glm::quat rotation) { return rotation * glm::vec3(1.0f, 0.0f, 0.0f); }
glm::vec3 Up(glm::quat rotation) { return rotation * glm::vec3(0.0f, 1.0f, 0.0f); }

float DeltaAngle(float a, float b) {
    double delta = std::fmod(static_cast<double>(b) - static_cast<double>(a), 360.0);
    if (delta < 0.0) delta += 360.0;
    if (delta > 180.0) delta -= 360.0;
    return static_cast<float>(delta);
}

glm::quat LookRotation(glm::vec3 forward, glm::vec3 up) {
    const double length = glm::length(glm::dvec3(forward));
    if (!(length > 0.0)) return glm::identity<glm::quat>();
    const glm::dvec3 f = glm::dvec3(forward) / length;

    // In our left-handed frame the axes still satisfy x = cross(y, z) and
    // y = cross(z, x) as plain vector formulas, so right = cross(up, forward).
    glm::dvec3 right = glm::cross(glm::dvec3(up), f);
    if (glm::length(right) < 1e-9 * std::max(1.0, glm::length(glm::dvec3(up)))) {
        // Forward runs along up (or up is zero): keep world right, as a pure
        // pitch would, unless forward runs along it too; then keep what a pure yaw gives.
        const glm::dvec3 world_right(1.0, 0.0, 0.0);
        right = world_right - f * glm::dot(f, world_right);
        if (glm::length(right) < 1e-6) {
            const glm::dvec3 back(0.0, 0.0, -1.0);
            right = back - f * glm::dot(f, back);
        }
    }
    right = glm::normalize(right);
    const glm::dvec3 true_up = glm::cross(f, right);
    return glm::quat(glm::normalize(glm::quat_cast(glm::dmat3(right, true_up, f))));
}

}  // namespace engine
