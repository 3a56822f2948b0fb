// MeshFilter: which mesh an object shows. The mesh is shared (many ropes, one
// tube); renderers on the same object draw it. In scene files the `mesh`
// field names a built-in shape, "Box" or {"shape": "Tube", "length": 3}
// (see builtin_meshes.hpp for every shape and parameter).
#pragma once

#include <memory>

#include "engine/core/component.hpp"
#include "engine/data/component_registry.hpp"
#include "engine/math/bounds.hpp"
#include "engine/render/mesh.hpp"

namespace engine {

class MeshFilter : public Component {
public:
    // The shared mesh, or null when none is set.
    const std::shared_ptr<Mesh>& SharedMesh() const { return mesh; }
    // Shows another mesh (null for none).
    void SetSharedMesh(std::shared_ptr<Mesh> shared) { mesh = std::move(shared); }
    // The mesh's own bounds, in its model space (world units); empty at the origin without a mesh.
    engine::Bounds Bounds() const;

    template <class B> static void Reflect(B& t) { t.Field("mesh", &MeshFilter::mesh); }

private:
    std::shared_ptr<Mesh> mesh;
};

// A mesh in a scene file: a built-in shape description.
template <> struct FieldCodec<std::shared_ptr<Mesh>> {
    static constexpr bool kHasRefs = false;
    static bool Read(std::shared_ptr<Mesh>& out, const nlohmann::json& value, ReadContext& context);
};

}  // namespace engine
