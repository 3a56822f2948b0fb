/*
 * Builds curves from keys or JSON, samples them and writes them back. FromJson takes an object or
 * a bare array, hands each entry to ReadKeyArray or ReadKeyObject, which check their numbers
 * through ReadNumber, and passes the keys to the constructor. The constructor's sort and AddKey's
 * insertion keep _keys in time order, which the binary search in Evaluate depends on. A refusal
 * travels up as an empty optional, with its text gaining context on the way.
 */
#include "engine/tween/curve.hpp"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <limits>
#include <string_view>
#include <utility>

#include <nlohmann/json.hpp>

namespace engine {

namespace {

// Compares time alone, so keys at equal times count as equivalent. The constructor and AddKey must
// share this order; a NaN time would break it.
bool KeyBefore(const Keyframe& a, const Keyframe& b) { return a.time < b.time; }

// The float in a JSON number or tangent string, or an error text. Authored
// files cannot hold JSON infinities, so stepped tangents are written as "inf".
std::optional<float> ReadNumber(const nlohmann::json& json, std::string_view what, bool tangent,
                                std::string& error) {
    // Only tangents may be strings; a string time or value falls through to the type check below
    // and is refused.
    if (tangent && json.is_string()) {
        const auto& text = json.get_ref<const std::string&>();
        if (text == "inf" || text == "+inf" || text == "Infinity" || text == "+Infinity") {
            return std::numeric_limits<float>::infinity();
        }
        if (text == "-inf" || text == "-Infinity") return -std::numeric_limits<float>::infinity();
        error = std::string(what) + " must be a number or \"inf\"/\"-inf\" (got \"" + text + "\")";
        return std::nullopt;
    }
    if (!json.is_number()) {
        error = std::string(what) + " must be a number (got " + json.type_name() + ")";
        return std::nullopt;
    }
    const double number = json.get<double>();
    if (std::isnan(number)) {
        error = std::string(what) + " is NaN";
        return std::nullopt;
    }
    if (std::isinf(number)) {
        if (tangent) return static_cast<float>(number);
        error = std::string(what) + " is infinite";
        return std::nullopt;
    }
    // Checked before narrowing, because casting a double beyond float's range is undefined: 1e39
    // is finite as a double but exceeds FLT_MAX.
    if (std::fabs(number) > FLT_MAX) {
        error = std::string(what) + " is out of range";
        return std::nullopt;
    }
    return static_cast<float>(number);
}

std::optional<Keyframe> ReadKeyArray(const nlohmann::json& json, std::string& error) {
    if (json.size() != 4) {
        error = "must be [time, value, inTangent, outTangent] (got " + std::to_string(json.size()) +
                " entries)";
        return std::nullopt;
    }
    const auto time = ReadNumber(json[0], "time", false, error);
    if (!time) return std::nullopt;
    const auto value = ReadNumber(json[1], "value", false, error);
    if (!value) return std::nullopt;
    const auto in = ReadNumber(json[2], "inTangent", true, error);
    if (!in) return std::nullopt;
    const auto out = ReadNumber(json[3], "outTangent", true, error);
    if (!out) return std::nullopt;
    return Keyframe{*time, *value, *in, *out};
}

std::optional<Keyframe> ReadKeyObject(const nlohmann::json& json, std::string& error) {
    // Unknown names are refused so that a misspelt "in" or "out" is reported instead of silently
    // leaving that tangent at 0.
    for (const auto& [name, field] : json.items()) {
        if (name != "time" && name != "value" && name != "in" && name != "out") {
            error = "unknown field \"" + name + "\" (expected time, value, in, out)";
            return std::nullopt;
        }
    }
    for (const char* required : {"time", "value"}) {
        if (!json.contains(required)) {
            error = std::string("missing \"") + required + "\"";
            return std::nullopt;
        }
    }
    Keyframe key;
    const auto time = ReadNumber(json.at("time"), "time", false, error);
    if (!time) return std::nullopt;
    const auto value = ReadNumber(json.at("value"), "value", false, error);
    if (!value) return std::nullopt;
    key.time = *time;
    key.value = *value;
    if (json.contains("in")) {
        const auto in = ReadNumber(json.at("in"), "in", true, error);
        if (!in) return std::nullopt;
        key.inTangent = *in;
    }
    if (json.contains("out")) {
        const auto out = ReadNumber(json.at("out"), "out", true, error);
        if (!out) return std::nullopt;
        key.outTangent = *out;
    }
    return key;
}

nlohmann::json WriteTangent(float tangent) {
    // The JSON library dumps an infinite number as null, so infinities go out as the strings
    // ReadNumber accepts.
    if (std::isinf(tangent)) return tangent > 0.0f ? "inf" : "-inf";
    return tangent;
}

}  // namespace

Curve::Curve(std::vector<Keyframe> keys) : _keys(std::move(keys)) {
    std::stable_sort(_keys.begin(), _keys.end(), KeyBefore);
}

Curve Curve::Linear(float t0, float v0, float t1, float v1) {
    // Equal times would divide by zero below; the single key keeps v0 and v1 is dropped.
    if (t0 == t1) return Curve({Keyframe{t0, v0, 0.0f, 0.0f}});
    const float slope = (v1 - v0) / (t1 - t0);
    return Curve({Keyframe{t0, v0, slope, slope}, Keyframe{t1, v1, slope, slope}});
}

Curve Curve::EaseInOut(float t0, float v0, float t1, float v1) {
    if (t0 == t1) return Curve({Keyframe{t0, v0, 0.0f, 0.0f}});
    // With both tangents 0, Evaluate reduces to v0 + (v1 - v0) * (3s^2 - 2s^3): from (0, 0) to (1,
    // 1), t = 0.25 gives 0.15625.
    return Curve({Keyframe{t0, v0, 0.0f, 0.0f}, Keyframe{t1, v1, 0.0f, 0.0f}});
}

float Curve::Evaluate(float t) const {
    if (_keys.empty()) return 0.0f;
    if (!(t >= _keys.front().time)) return _keys.front().value;  // NaN lands here too
    // Together with the check above this leaves front.time <= t < back.time, so the search below
    // finds neither begin nor end and both neighbours exist. Among several keys at the last time,
    // the last one's value holds.
    if (t >= _keys.back().time) return _keys.back().value;

    // The segment [left, right) that holds t; right.time > t >= left.time, so
    // two keys at the same time never make a zero-length segment.
    const auto right = std::upper_bound(_keys.begin(), _keys.end(), t,
                                        [](float time, const Keyframe& key) { return time < key.time; });
    const Keyframe& k0 = *(right - 1);
    const Keyframe& k1 = *right;
    // Either infinite tangent steps the whole segment. This must come before the products below,
    // where infinity times a zero weight would give NaN.
    if (std::isinf(k0.outTangent) || std::isinf(k1.inTangent)) return k0.value;

    const float dt = k1.time - k0.time;
    const float s = (t - k0.time) / dt;
    const float s2 = s * s;
    const float s3 = s2 * s;
    // Tangents are slopes per time unit; the Hermite basis wants them per segment.
    const float m0 = k0.outTangent * dt;
    const float m1 = k1.inTangent * dt;
    // Weights of the two values and two tangents; h00 + h01 is 1. For keys (0, 0) and (2, 4) with
    // slopes of 2, t = 1 gives s = 0.5, m0 = m1 = 4 and 0 + 0.5 + 2 - 0.5 = 2, on the straight
    // line.
    const float h00 = 2.0f * s3 - 3.0f * s2 + 1.0f;
    const float h10 = s3 - 2.0f * s2 + s;
    const float h01 = -2.0f * s3 + 3.0f * s2;
    const float h11 = s3 - s2;
    return h00 * k0.value + h10 * m0 + h01 * k1.value + h11 * m1;
}

int Curve::AddKey(const Keyframe& key) {
    // Kept as an index because the insertion may invalidate iterators. Adding time 1 to keys at 0,
    // 1, 1, 2 gives index 3, and indices from there on shift up by one.
    const auto index = std::upper_bound(_keys.begin(), _keys.end(), key, KeyBefore) - _keys.begin();
    _keys.insert(_keys.begin() + index, key);
    return static_cast<int>(index);
}

std::optional<Curve> Curve::FromJson(const nlohmann::json& json, std::string* error) {
    auto refuse = [error](std::string text) -> std::optional<Curve> {
        if (error) *error = "curve: " + std::move(text);
        return std::nullopt;
    };

    // Points at the key list in either accepted form, without copying it. An empty list is
    // accepted and gives a curve without keys.
    const nlohmann::json* list = &json;
    if (json.is_object()) {
        for (const auto& [name, field] : json.items()) {
            if (name != "keys") return refuse("unknown field \"" + name + "\" (expected \"keys\")");
        }
        if (!json.contains("keys")) return refuse("missing \"keys\"");
        list = &json.at("keys");
    }
    if (!list->is_array()) {
        return refuse(std::string("expected {\"keys\": [...]} or an array of keys (got ") +
                      list->type_name() + ")");
    }

    std::vector<Keyframe> keys;
    keys.reserve(list->size());
    for (std::size_t i = 0; i < list->size(); ++i) {
        const nlohmann::json& item = (*list)[i];
        std::string why;
        std::optional<Keyframe> key;
        if (item.is_array()) {
            key = ReadKeyArray(item, why);
        } else if (item.is_object()) {
            key = ReadKeyObject(item, why);
        } else {
            why = std::string("must be an array or an object (got ") + item.type_name() + ")";
        }
        // The index is the position in the input, before sorting. A full text reads "curve: key 2:
        // value must be a number (got string)".
        if (!key) return refuse("key " + std::to_string(i) + ": " + why);
        keys.push_back(*key);
    }
    return Curve(std::move(keys));
}

nlohmann::json Curve::ToJson() const {
    nlohmann::json keys = nlohmann::json::array();
    for (const Keyframe& key : _keys) {
        // Uses the four-entry form even for keys read as objects. Finite floats widen to double
        // exactly, so ReadNumber narrows them back to the same values.
        keys.push_back(nlohmann::json::array(
            {key.time, key.value, WriteTangent(key.inTangent), WriteTangent(key.outTangent)}));
    }
    return {{"keys", std::move(keys)}};
}

}  // namespace engine
