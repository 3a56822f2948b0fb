// GlRenderer: draws a world's frame with OpenGL 3.3 core (shaders that GLSL ES
// 3.0 also accepts) into the window's back buffer, at the screen's drawable size
// (Screen::Width() x Screen::Height() pixels); the world goes through a frame of
// its own first, for its edge treatment (FrameTarget, EdgeTreatment: 4x
// multisampling on a graphics card, FXAA on a software renderer). One frame, in
// order:
//   1. into the frame, cleared see-through, with its depth buffer: every enabled
//      mesh renderer on an active object, seen by the main camera,
//      with depth test and back faces culled (front faces wind clockwise):
//      the material colour times the vertex colours, lit by a soft light from
//      above and in front, a sky/ground ambient, the material's rim highlight
//      at grazing angles, its emission and its grain; then the contact shadows
//      (ContactShadow), blended onto the ground; see-through materials after them;
//   2. live particles as squares facing the camera, blended, not writing depth;
//   3. the frame, its edges smoothed, laid over the main camera's background into
//      every pixel of the window: its background colour, or with a top colour its
//      gradient from the bottom of the screen to the top (opaque black, and no
//      frame, without a camera);
//   4. the user interface on top, in screen pixels (see UiDrawList).
// The frame keeps the world's alpha: a see-through shot reads it there, the world
// alone on nothing, without the background.
// When the global "_CurveStrength" (ShaderGlobals) is not 0, the world bends
// down with distance from the camera: a point d world units away across the
// ground (x and z) is drawn curve * d * d world units lower.
// Meshes go to the GPU once per Mesh::Version(); see GpuMeshCache.
// A software GL compiles each program again for every new combination of the
// state it is drawn with (blending, depth, the formats of its textures), at the
// draw that first uses it: each pass keeps one state for all its draws, and the
// interface keeps its pictures and its glyphs on two texture units, so all its
// pictures and glyphs share one compiled interface program; the background is
// laid in by the frame's own pass, which draws every pixel of the window once.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include <glm/glm.hpp>

#include "engine/render/edge_treatment.hpp"

namespace engine {

class World;

class GlRenderer {
public:
    // What the last frame drew.
    struct Stats {
        int meshDraws = 0;
        int triangles = 0;
        int particles = 0;
        int shadows = 0;
        int uiQuads = 0;
        int uiBatches = 0;
        std::int64_t meshUploads = 0;  // since the renderer was made
    };

    // Compiles the shaders and makes the GPU objects; needs a current GL 3.3 context.
    // The edge treatment is the one BOBBIN_EDGES names (none, fxaa, 4x), else the
    // GL's (ChooseEdgeTreatment). Null, with the reason in `error`, when the GL refuses a shader.
    static std::unique_ptr<GlRenderer> Create(std::string& error);
    ~GlRenderer();  // frees the GPU objects; the GL context must still be current
    GlRenderer(const GlRenderer&) = delete;
    GlRenderer& operator=(const GlRenderer&) = delete;

    // Draws the world's frame (see the top of this file).
    void Draw(World& world);
    const Stats& LastFrame() const { return _stats; }
    // How the frames' edges are kept smooth.
    EdgeTreatment Edges() const;
    // The GL_RENDERER string of the context it draws with.
    const std::string& GlName() const { return _glName; }
    // Binds what a capture reads after Draw: the window's back buffer, or for a see-through
    // shot the frame with its alpha (FrameTarget::BindForReading).
    void BindFrameForReading(bool alpha);

    // Towards the light, world space, unit length: above, in front (towards a camera looking along +z), a little right.
    static glm::vec3 LightDirection();

private:
    struct Impl;
    GlRenderer();
    std::unique_ptr<Impl> _impl;
    Stats _stats;
    std::string _glName;
};

}  // namespace engine
