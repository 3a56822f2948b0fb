#include "engine/render/skinned_mesh_renderer.hpp"

#include "engine/core/scene_object.hpp"

namespace engine {

const Mesh* SkinnedMeshRenderer::SourceMesh() const { return MeshRenderer::RenderMesh(); }

std::vector<CurveDeformer*> SkinnedMeshRenderer::Deformers() const {
    std::vector<CurveDeformer*> found;
    CollectDeformers(found);
    return found;
}

void SkinnedMeshRenderer::CollectDeformers(std::vector<CurveDeformer*>& out) const {
    out.clear();
    if (deformers.empty()) {
        for (const auto& component : Object()->Components())
            if (auto* own = dynamic_cast<CurveDeformer*>(component.get()); own && own->Alive() && own->Enabled())
                out.push_back(own);
        return;
    }
    for (const Ref<CurveDeformer>& listed : deformers)
        if (CurveDeformer* d = listed.Get(); d && d->Enabled()) out.push_back(d);
}

const Mesh* SkinnedMeshRenderer::RenderMesh() const {
    const Mesh* source = SourceMesh();
    if (!source) return nullptr;
    // Drawn every frame: the scratch lists keep this free of allocations once warm.
    CollectDeformers(_bending);
    std::erase_if(_bending, [](const CurveDeformer* d) { return d->Factor() == 0.0f; });
    if (_bending.empty()) return source;

    // The source's version and every bending deformer's version name the bent
    // mesh exactly; versions come from global counters, so nothing else is needed.
    _signature.clear();
    _signature.push_back(source->Version());
    for (const CurveDeformer* d : _bending) _signature.push_back(d->Version());
    if (_signature != _builtFrom) {
        _bent = *source;
        for (const CurveDeformer* d : _bending) d->Deform(_bent, _bent);
        _builtFrom = _signature;
    }
    return &_bent;
}

}  // namespace engine
