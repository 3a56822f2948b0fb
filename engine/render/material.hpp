// Material: how a surface is shaded, a small value shared between renderers
// by std::shared_ptr. A renderer that changes its own look asks for its
// instance (MeshRenderer::GetMaterial), which copies the shared material on
// the first write so the other renderers keep theirs.
//
// Materials named in scene files come from the registry below, which reads
// assets/materials.json the first time a name is asked for, if the file exists:
//
//   {"materials": {
//      "Cord":  {"color": "#3a7bd5", "rim": 0.4},
//      "Felt":  {"color": "#1e3b30", "grain": 0.12, "grainScale": 3},
//      "Metal": {"color": [0.8, 0.8, 0.85, 1], "emission": [0, 0, 0, 1], "texture": "brushed"}
//   }}
//
// In a renderer's `materials` list an entry is either such a name ("Cord") or
// an inline material object ({"color": "#ff0000"}) owned by that renderer.
#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

#include <nlohmann/json_fwd.hpp>

#include "engine/data/component_registry.hpp"
#include "engine/math/color.hpp"

namespace engine {

class Material {
public:
    std::string name;                   // the registry name, or "<name> (Instance)" for a copy
    Color color = Color::White();       // base colour, linear RGBA
    std::string texture;                // texture name; empty for none
    Color emission = Color::Black();    // light the surface gives off, added to the lit colour
    float rim = 0.0f;                   // strength of the edge highlight, 0 for none
    float grain = 0.0f;                 // how much the surface grain (SurfaceGrain) lightens and darkens it, 0 for none
    float grainScale = 1.0f;            // world units one repeat of the grain covers

    template <class B> static void Reflect(B& t) {
        t.Field("color", &Material::color);
        t.Field("texture", &Material::texture);
        t.Field("emission", &Material::emission);
        t.Field("rim", &Material::rim);
        t.Field("grain", &Material::grain);
        t.Field("grainScale", &Material::grainScale);
    }
};

namespace Materials {

// The shared material of a name, or null when neither the registry nor
// assets/materials.json knows it. The file is read on the first call.
std::shared_ptr<Material> Get(std::string_view name);
// Adds or replaces a named material; returns the shared value now under that name.
std::shared_ptr<Material> Register(std::string name, Material material);
// The plain white material that renderers without materials draw with.
std::shared_ptr<Material> Default();
// Reads a materials file (format at the top of this file) into the registry.
// A bad file changes nothing; `error` (when not null) names the file, the material and the field.
bool LoadFile(const std::filesystem::path& file, std::string* error = nullptr);
// The same from an already parsed document; `file` names it in messages.
bool LoadJson(const nlohmann::json& document, const std::string& file, std::string* error = nullptr);
// Forgets every named material; assets/materials.json is read again on the next Get.
void Clear();

}  // namespace Materials

// A material in a scene file: a registry name, or an inline material object.
template <> struct FieldCodec<std::shared_ptr<Material>> {
    static constexpr bool kHasRefs = false;
    static bool Read(std::shared_ptr<Material>& out, const nlohmann::json& value, ReadContext& context);
};

}  // namespace engine
