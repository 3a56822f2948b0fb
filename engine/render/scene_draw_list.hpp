// SceneDrawList: what the renderer draws of the game world for one camera,
// worked out on the CPU: every enabled mesh renderer on an active object that
// has a mesh, with its world matrix and the look of its first material, and
// every live particle as a square facing the camera.
//
// Opaque meshes come in scene order; see-through ones (material alpha below
// 1) come after, farthest first, so they blend over what lies behind them.
// Particles keep their colour until the last part of their life, then fade
// out (ParticleFade). Every contact shadow that shows is a flat square on the
// ground around its ellipse (ContactShadow::Shape), its corners at (+-1, +-1)
// of the ellipse's own measure, so the shader darkens inside the unit circle;
// the tint is kShadowTint with the shadow's darkness as its alpha.
#pragma once

#include <cstdint>
#include <vector>

#include <glm/glm.hpp>

#include "engine/math/color.hpp"

namespace engine {

class Camera;
class Mesh;
class MeshRenderer;
class World;

struct MeshDraw {
    const Mesh* mesh = nullptr;         // valid until the world's next frame
    const MeshRenderer* renderer = nullptr;
    glm::mat4 model{1.0f};              // model space -> world space
    Color color = Color::White();       // the material's base colour
    Color emission = Color::Black();
    float rim = 0.0f;
    float grain = 0.0f;                 // the material's grain and its repeat, world units
    float grainScale = 1.0f;
    float viewDepth = 0.0f;             // world units in front of the camera (the bounds' centre)
};

struct ParticleVertex {
    glm::vec3 position{0.0f};  // world space
    glm::vec4 color{1.0f};     // RGBA
};

struct ShadowVertex {
    glm::vec3 position{0.0f};  // world space
    glm::vec4 color{0.0f};     // the shadow's tint, its alpha the darkness at its middle
    glm::vec2 corner{0.0f};    // -1..1 across the ellipse's width and depth
};

class SceneDrawList {
public:
    // Rebuilds the list for a camera.
    void Build(const World& world, const Camera& camera);
    void Clear();

    const std::vector<MeshDraw>& Opaque() const { return _opaque; }
    const std::vector<MeshDraw>& Transparent() const { return _transparent; }  // farthest first
    const std::vector<ParticleVertex>& ParticleVertices() const { return _particleVertices; }  // four per particle
    const std::vector<std::uint32_t>& ParticleIndices() const { return _particleIndices; }     // six per particle
    int ParticleCount() const { return static_cast<int>(_particleVertices.size() / 4); }
    const std::vector<ShadowVertex>& ShadowVertices() const { return _shadowVertices; }  // four per shadow
    const std::vector<std::uint32_t>& ShadowIndices() const { return _shadowIndices; }    // six per shadow
    int ShadowCount() const { return static_cast<int>(_shadowVertices.size() / 4); }

    // Opacity factor of a particle at a fraction (0..1) of its life: 1, then down to 0 over the last 30%.
    static float ParticleFade(float lifeFraction);
    // The colour of every contact shadow, a blue-black (its alpha is each shadow's own).
    static constexpr glm::vec3 kShadowTint{0.02f, 0.03f, 0.05f};

private:
    std::vector<MeshDraw> _opaque;
    std::vector<MeshDraw> _transparent;
    std::vector<ParticleVertex> _particleVertices;
    std::vector<std::uint32_t> _particleIndices;
    std::vector<ShadowVertex> _shadowVertices;
    std::vector<std::uint32_t> _shadowIndices;
};

}  // namespace engine
