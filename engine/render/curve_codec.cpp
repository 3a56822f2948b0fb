/*
 * Parses a curve into a temporary first, so a failed read reports its error and leaves `out`
 * untouched.
 */
#include "engine/render/curve_codec.hpp"

namespace engine {

bool FieldCodec<Curve>::Read(Curve& out, const nlohmann::json& value, ReadContext& context) {
    std::string error;
    std::optional<Curve> curve = Curve::FromJson(value, &error);
    if (!curve) return context.Fail(error), false;
    out = std::move(*curve);
    return true;
}

}  // namespace engine
