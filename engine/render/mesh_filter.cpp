/*
 * Reads a scene file's mesh value into a shared mesh through BuiltinMeshes, and answers bounds
 * queries from whichever mesh is set.
 */
#include "engine/render/mesh_filter.hpp"

#include <nlohmann/json.hpp>

#include "engine/render/builtin_meshes.hpp"

namespace engine {

Bounds MeshFilter::Bounds() const { return mesh ? mesh->Bounds() : engine::Bounds{}; }

bool FieldCodec<std::shared_ptr<Mesh>>::Read(std::shared_ptr<Mesh>& out, const nlohmann::json& value,
                                             ReadContext& context) {
    if (value.is_null()) {
        out.reset();
        return true;
    }
    std::string error;
    std::shared_ptr<Mesh> built = BuiltinMeshes::Get(value, &error);
    // On failure out is left untouched; the comma discards what Fail returns, so the result is
    // false.
    if (!built) return context.Fail(error), false;
    out = std::move(built);
    return true;
}

}  // namespace engine
