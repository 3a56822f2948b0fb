// SkinnedMeshRenderer: a mesh renderer whose mesh is bent by curve deformers,
// the rope halves' renderer. It keeps its own bent copy of the MeshFilter's
// shared mesh and rebuilds it only when a deformer's factor (or any of its
// settings) or the source mesh changed since the last build; with every factor
// at 0 it draws the shared mesh itself.
//
// The deformers are the ones listed in `deformers` (scene data: references to
// objects carrying a CurveDeformer), or, when the list is empty, every
// CurveDeformer on this object, in component order. Disabled deformers are
// skipped. Each one bends the mesh as the previous one left it.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/ref.hpp"
#include "engine/render/curve_deformer.hpp"
#include "engine/render/mesh_renderer.hpp"

namespace engine {

class SkinnedMeshRenderer : public MeshRenderer {
public:
    // The bent mesh (rebuilt first when out of date), the shared mesh when
    // nothing bends it, or null without a MeshFilter mesh.
    const Mesh* RenderMesh() const override;
    // The MeshFilter's unbent mesh, or null.
    const Mesh* SourceMesh() const;
    // The deformers applied, in order (see the top of this file).
    std::vector<CurveDeformer*> Deformers() const;
    // Replaces the listed deformers (empty: the ones on this object).
    void SetDeformers(std::vector<Ref<CurveDeformer>> list) { deformers = std::move(list); }

    template <class B> static void Reflect(B& t) {
        MeshRenderer::Reflect(t);
        t.Field("deformers", &SkinnedMeshRenderer::deformers);
    }

private:
    void CollectDeformers(std::vector<CurveDeformer*>& out) const;

    std::vector<Ref<CurveDeformer>> deformers;
    mutable Mesh _bent;
    mutable std::vector<std::uint64_t> _builtFrom;  // what _bent was made from (see RenderMesh)
    mutable std::vector<std::uint64_t> _signature;  // scratch: what it would be made from now
    mutable std::vector<CurveDeformer*> _bending;   // scratch: the deformers with a factor
};

}  // namespace engine
