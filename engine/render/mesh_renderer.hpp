// MeshRenderer: draws the MeshFilter's mesh of its object with a list of
// materials (one per sub-mesh slot; today every mesh has one). Materials are
// shared until this renderer asks for its own copy with GetMaterial, the way a
// tinted scissor gets its colour without tinting every other scissor.
//
// Scene data:
//   "materials": ["Metal", {"color": "#ff3b30"}]   names or inline materials
//   "colors":    [null, "#ff3b30"]                  per-slot colours of this renderer
//                                                   (null keeps the material's own)
//   "enabled":   false                              the component's enabled flag
// A renderer without materials draws with Materials::Default().
#pragma once

#include <memory>
#include <optional>
#include <vector>

#include "engine/core/component.hpp"
#include "engine/math/bounds.hpp"
#include "engine/math/color.hpp"
#include "engine/render/material.hpp"
#include "engine/render/mesh.hpp"

namespace engine {

class MeshRenderer : public Component {
public:
    // Number of material slots (0 when it draws with the default material).
    int MaterialCount() const { return static_cast<int>(materials.size()); }
    // The material a slot draws with as it is shared (or this renderer's copy once made);
    // slot 0 of a renderer without materials gives Materials::Default(); null past the end.
    std::shared_ptr<Material> GetSharedMaterial(int slot = 0) const;
    const std::vector<std::shared_ptr<Material>>& SharedMaterials() const { return materials; }
    // Puts a shared material in a slot (growing the list with the default material as needed).
    void SetSharedMaterial(std::shared_ptr<Material> material, int slot = 0);
    void SetSharedMaterials(std::vector<std::shared_ptr<Material>> list);
    // This renderer's own copy of a slot's material, made on the first call, so
    // writes to it change this renderer only; null past the end.
    Material* GetMaterial(int slot = 0);
    // Whether a slot holds this renderer's own copy.
    bool IsInstanced(int slot = 0) const;

    // The mesh to draw (the MeshFilter's shared mesh), or null.
    virtual const Mesh* RenderMesh() const;
    // The world-space box around the drawn mesh; empty at the object's position without one.
    engine::Bounds Bounds() const;

    // Gives the slots named in `colors` their per-renderer colour.
    void Awake() override;

    template <class B> static void Reflect(B& t) {
        t.Field("materials", &MeshRenderer::materials);
        t.Field("colors", &MeshRenderer::colors);
    }

protected:
    std::vector<std::shared_ptr<Material>> materials;
    std::vector<std::optional<Color>> colors;

private:
    std::vector<bool> _instanced;  // per slot: holds our own copy (never copied to a clone)
};

}  // namespace engine
