// Curve: an authored animation curve, a sorted list of keyframes with
// tangents. Between two keys it is a cubic Hermite spline built from the left
// key's out-tangent and the right key's in-tangent; outside the keys it holds
// the first or last value. Values may leave 0..1, so curves can overshoot.
// A key with an infinite tangent is stepped: the curve holds the left key's
// value until the next key.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

namespace engine {

struct Keyframe {
    float time = 0.0f;        // in the curve's own time units (seconds, or tween progress)
    float value = 0.0f;
    float inTangent = 0.0f;   // slope arriving at the key, value per time unit
    float outTangent = 0.0f;  // slope leaving the key, value per time unit
    friend bool operator==(const Keyframe&, const Keyframe&) = default;
};

class Curve {
public:
    using Keyframe = engine::Keyframe;  // also reachable as Curve::Keyframe

    Curve() = default;
    // A curve through these keys (finite times; sorted by time, keys at equal times keep their order).
    explicit Curve(std::vector<Keyframe> keys);

    // A straight line from (t0, v0) to (t1, v1); one key when t0 == t1.
    static Curve Linear(float t0, float v0, float t1, float v1);
    // An S-shaped curve from (t0, v0) to (t1, v1) with flat tangents at both ends.
    static Curve EaseInOut(float t0, float v0, float t1, float v1);

    // The curve's value at time t: the first/last value outside the keys, the
    // only value for a single key, 0 for no keys.
    float Evaluate(float t) const;

    // Inserts a key in time order, after any keys at the same time; returns its index.
    int AddKey(const Keyframe& key);
    // Inserts a key with flat tangents; returns its index.
    int AddKey(float time, float value) { return AddKey(Keyframe{time, value, 0.0f, 0.0f}); }
    const std::vector<Keyframe>& Keys() const { return _keys; }
    int KeyCount() const { return static_cast<int>(_keys.size()); }
    // Time of the first and the last key (0 for no keys).
    float StartTime() const { return _keys.empty() ? 0.0f : _keys.front().time; }
    float EndTime() const { return _keys.empty() ? 0.0f : _keys.back().time; }

    // Reads {"keys": [[time, value, in, out], ...]} or [{"time", "value", "in", "out"}, ...]
    // ("in"/"out" default to 0; "inf"/"-inf" strings mark stepped tangents).
    // Keys out of order are sorted. On a refusal returns empty and, when error
    // is not null, sets it to a text naming the bad key and field.
    static std::optional<Curve> FromJson(const nlohmann::json& json, std::string* error);
    // Writes {"keys": [[time, value, in, out], ...]}, infinite tangents as "inf"/"-inf".
    nlohmann::json ToJson() const;

    friend bool operator==(const Curve&, const Curve&) = default;

private:
    std::vector<Keyframe> _keys;
};

}  // namespace engine
