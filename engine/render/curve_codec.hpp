// Authored curves in scene files: {"keys": [[time, value, inTangent, outTangent], ...]}
// or [{"time", "value", "in", "out"}, ...], read by Curve::FromJson. The rope's
// deformers and its bend and turn eases all name their curves this way.
#pragma once

#include <nlohmann/json_fwd.hpp>

#include "engine/data/field_codec.hpp"
#include "engine/tween/curve.hpp"

namespace engine {

template <> struct FieldCodec<Curve> {
    static constexpr bool kHasRefs = false;
    // Reads a curve; a bad one fails with Curve::FromJson's text naming the key and field.
    static bool Read(Curve& out, const nlohmann::json& value, ReadContext& context);
};

}  // namespace engine
