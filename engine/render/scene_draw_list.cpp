/*
 * Flattens the world into plain lists for one camera. Build empties the previous result, then
 * makes three passes: meshes, sorted into opaque and see-through; contact shadows; and particles.
 * The last two turn each item into a square of four vertices and six indices in buffers of their
 * own. Mesh draws hold bare pointers to meshes and renderers owned elsewhere, so the list must not
 * outlive them.
 */
#include "engine/render/scene_draw_list.hpp"

#include <algorithm>

#include "engine/core/scene_object.hpp"
#include "engine/core/world.hpp"
#include "engine/render/camera.hpp"
#include "engine/render/contact_shadow.hpp"
#include "engine/render/mesh.hpp"
#include "engine/render/mesh_renderer.hpp"
#include "engine/render/particle_effect.hpp"

namespace engine {

namespace {
// The last part of a particle's life over which it fades out.
constexpr float kFadeShare = 0.3f;
}  // namespace

// Stays at 1 until 0.7 of the life is gone, then falls evenly: at 0.85 it is 0.15 / 0.3 = 0.5. The
// clamp also covers fractions above 1.
float SceneDrawList::ParticleFade(float lifeFraction) {
    return std::clamp((1.0f - lifeFraction) / kFadeShare, 0.0f, 1.0f);
}

// Clearing the vectors keeps their capacity, so repeated builds can reuse the memory.
void SceneDrawList::Clear() {
    _opaque.clear();
    _transparent.clear();
    _particleVertices.clear();
    _particleIndices.clear();
    _shadowVertices.clear();
    _shadowIndices.clear();
}

void SceneDrawList::Build(const World& world, const Camera& camera) {
    Clear();
    const glm::mat4 view = camera.ViewMatrix();
    for (MeshRenderer* renderer : world.EnabledOfType<MeshRenderer>()) {
        // A virtual call: a RibbonTrail may rebuild its mesh here, so it has to come before the
        // bounds are read.
        const Mesh* mesh = renderer->RenderMesh();
        if (!mesh || mesh->Empty() || mesh->Indices().empty()) continue;
        const std::shared_ptr<Material> material = renderer->GetSharedMaterial(0);
        // An empty slot in the material list gives null and draws with the default look.
        const Material& look = material ? *material : *Materials::Default();
        MeshDraw draw;
        draw.mesh = mesh;
        draw.renderer = renderer;
        draw.model = renderer->GetTransform().LocalToWorldMatrix();
        draw.color = look.color;
        draw.emission = look.emission;
        draw.rim = look.rim;
        draw.grain = look.grain;
        draw.grainScale = look.grainScale;
        // Bounds are in model space, so the centre goes through the model matrix before the view
        // matrix gives its depth.
        const glm::vec3 centre = glm::vec3(draw.model * glm::vec4(mesh->Bounds().center, 1.0f));
        draw.viewDepth = (view * glm::vec4(centre, 1.0f)).z;
        (look.color.a < 1.0f ? _transparent : _opaque).push_back(draw);
    }
    // Depths 2, 9, 5 become 9, 5, 2. The stable sort leaves equal depths in scene order, so
    // overlapping meshes don't swap from frame to frame.
    std::stable_sort(_transparent.begin(), _transparent.end(),
                     [](const MeshDraw& a, const MeshDraw& b) { return a.viewDepth > b.viewDepth; });

    for (ContactShadow* shadow : world.EnabledOfType<ContactShadow>()) {
        const ContactShadow::Patch patch = shadow->Shape();
        if (patch.alpha <= 0.0f) continue;
        // Indices count from the start of the shared buffer: the second shadow has base 4 and gets
        // 4, 5, 6, 4, 6, 7.
        const auto base = static_cast<std::uint32_t>(_shadowVertices.size());
        const glm::vec3 w = patch.halfWidth, d = patch.halfDepth;
        const glm::vec4 tint(kShadowTint, patch.alpha);
        // Seen from above, clockwise whichever way the object's axes turn (the shader draws both faces).
        _shadowVertices.push_back({patch.centre - w - d, tint, {-1.0f, -1.0f}});
        _shadowVertices.push_back({patch.centre - w + d, tint, {-1.0f, 1.0f}});
        _shadowVertices.push_back({patch.centre + w + d, tint, {1.0f, 1.0f}});
        _shadowVertices.push_back({patch.centre + w - d, tint, {1.0f, -1.0f}});
        for (std::uint32_t i : {0u, 1u, 2u, 0u, 2u, 3u}) _shadowIndices.push_back(base + i);
    }

    const Transform& eye = camera.GetTransform();
    // Every square uses the camera's own axes, so all lie parallel to the image plane.
    const glm::vec3 right = eye.Right(), up = eye.Up();
    for (ParticleEffect* effect : world.EnabledOfType<ParticleEffect>()) {
        for (const Particle& particle : effect->Particles()) {
            glm::vec4 color = particle.color.ToVec4();
            // Scales the particle's own alpha: 0.5 at 0.85 of its life gives 0.25.
            color.w *= ParticleFade(particle.LifeFraction());
            // Skipped particles add no vertices, so ParticleCount gives those drawn, not those
            // alive.
            if (color.w <= 0.0f || particle.size <= 0.0f) continue;
            const float half = particle.size * 0.5f;
            const glm::vec3 r = right * half, u = up * half;
            const auto base = static_cast<std::uint32_t>(_particleVertices.size());
            // Clockwise as the camera sees it: bottom-left, top-left, top-right, bottom-right.
            _particleVertices.push_back({particle.position - r - u, color});
            _particleVertices.push_back({particle.position - r + u, color});
            _particleVertices.push_back({particle.position + r + u, color});
            _particleVertices.push_back({particle.position + r - u, color});
            for (std::uint32_t i : {0u, 1u, 2u, 0u, 2u, 3u}) _particleIndices.push_back(base + i);
        }
    }
}

}  // namespace engine
