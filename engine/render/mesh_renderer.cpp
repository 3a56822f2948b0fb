/*
 * Hands out materials by slot, shared until GetMaterial swaps a slot for a private copy and flags
 * it in _instanced. That list runs beside materials but may be shorter, and a missing entry means
 * the slot is still shared. Awake tints through the same path, so a colour from scene data never
 * reaches another renderer.
 */
#include "engine/render/mesh_renderer.hpp"

#include "engine/core/scene_object.hpp"
#include "engine/render/mesh_filter.hpp"

namespace engine {

std::shared_ptr<Material> MeshRenderer::GetSharedMaterial(int slot) const {
    if (slot == 0 && materials.empty()) return Materials::Default();
    if (slot < 0 || slot >= MaterialCount()) return nullptr;
    return materials[static_cast<std::size_t>(slot)];
}

void MeshRenderer::SetSharedMaterial(std::shared_ptr<Material> material, int slot) {
    if (slot < 0) return;
    while (MaterialCount() <= slot) materials.push_back(Materials::Default());
    materials[static_cast<std::size_t>(slot)] = std::move(material);
    // The slot now holds a shared material again. With a stale flag, GetMaterial would hand that
    // shared object out for writing.
    if (static_cast<std::size_t>(slot) < _instanced.size()) _instanced[static_cast<std::size_t>(slot)] = false;
}

void MeshRenderer::SetSharedMaterials(std::vector<std::shared_ptr<Material>> list) {
    materials = std::move(list);
    _instanced.clear();
}

Material* MeshRenderer::GetMaterial(int slot) {
    // Gives the copy below a slot to live in, so the common default is copied rather than written
    // to.
    if (slot == 0 && materials.empty()) materials.push_back(Materials::Default());
    if (slot < 0 || slot >= MaterialCount()) return nullptr;
    const auto index = static_cast<std::size_t>(slot);
    // Materials can arrive from scene data or the setters without flags, so the list is filled up
    // before it is indexed.
    if (_instanced.size() < materials.size()) _instanced.resize(materials.size(), false);
    if (!_instanced[index]) {
        // Copy on first write; a slot left empty in data starts from the default look.
        const Material& shared = materials[index] ? *materials[index] : *Materials::Default();
        auto copy = std::make_shared<Material>(shared);
        copy->name = shared.name.empty() ? "(Instance)" : shared.name + " (Instance)";
        materials[index] = std::move(copy);
        _instanced[index] = true;
    }
    return materials[index].get();
}

bool MeshRenderer::IsInstanced(int slot) const {
    return slot >= 0 && static_cast<std::size_t>(slot) < _instanced.size() && _instanced[static_cast<std::size_t>(slot)];
}

const Mesh* MeshRenderer::RenderMesh() const {
    const MeshFilter* filter = GetComponent<MeshFilter>();
    return filter ? filter->SharedMesh().get() : nullptr;
}

Bounds MeshRenderer::Bounds() const {
    const Mesh* mesh = RenderMesh();
    if (!mesh) return engine::Bounds{GetTransform().Position(), glm::vec3(0.0f)};
    return mesh->Bounds().Transformed(GetTransform().LocalToWorldMatrix());
}

void MeshRenderer::Awake() {
    for (std::size_t i = 0; i < colors.size(); ++i) {
        if (!colors[i]) continue;
        // Null for colours beyond the material list, which are skipped: with one material,
        // colors[1] has no effect.
        if (Material* own = GetMaterial(static_cast<int>(i))) own->color = *colors[i];
    }
}

}  // namespace engine
