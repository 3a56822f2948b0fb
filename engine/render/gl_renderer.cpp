#include "engine/render/gl_renderer.hpp"

#include <array>
#include <cstddef>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <unordered_map>
#include <utility>

#include "engine/render/gl_api.hpp"
#include <glm/gtc/type_ptr.hpp>

#include "engine/core/log.hpp"
#include "engine/core/scene_object.hpp"
#include "engine/core/world.hpp"
#include "engine/data/resources.hpp"
#include "engine/platform/screen.hpp"
#include "engine/render/camera.hpp"
#include "engine/render/frame_target.hpp"
#include "engine/render/glyph_atlas.hpp"
#include "engine/render/gpu_mesh_cache.hpp"
#include "engine/render/mesh.hpp"
#include "engine/render/scene_draw_list.hpp"
#include "engine/render/shader.hpp"
#include "engine/render/shader_globals.hpp"
#include "engine/render/surface_grain.hpp"
#include "engine/render/texture.hpp"
#include "engine/render/ui_draw_list.hpp"

namespace engine {

namespace {

// The world bends in the vertex shaders of everything drawn in it, so meshes and particles stay together.
constexpr const char* kBend = R"(
uniform vec3 uCameraPosition;
uniform float uCurveStrength;
vec3 Bend(vec3 world) {
    vec2 away = world.xz - uCameraPosition.xz;
    world.y -= uCurveStrength * dot(away, away);
    return world;
}
)";

constexpr const char* kLitVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec4 aColor;
uniform mat4 uModel;
uniform mat3 uNormalMatrix;
uniform mat4 uViewProjection;
out vec3 vNormal;
out vec3 vToCamera;
out vec4 vColor;
out vec3 vWorld;
void main() {
    vec3 world = (uModel * vec4(aPosition, 1.0)).xyz;
    vWorld = world;
    vToCamera = uCameraPosition - world;
    vNormal = uNormalMatrix * aNormal;
    vColor = aColor;
    gl_Position = uViewProjection * vec4(Bend(world), 1.0);
}
)";

// Soft light: the diffuse term wraps past the terminator so the shadowed side
// is never flat black, the ambient blends a light sky and a warm ground by the
// normal, and the rim brightens edges seen at a grazing angle. A material with
// grain lays the surface grain on its colour, projected along the normal's
// main axis in world space (so a board needs no texture coordinates).
constexpr const char* kLitFragment = R"(
precision highp float;
in vec3 vNormal;
in vec3 vToCamera;
in vec4 vColor;
in vec3 vWorld;
uniform vec4 uColor;
uniform vec4 uEmission;
uniform float uRim;
uniform vec3 uLightDirection;
uniform float uGrain;
uniform float uGrainScale;
uniform sampler2D uGrainTexture;
layout(location = 0) out vec4 outColor;
void main() {
    vec3 n = normalize(vNormal);
    vec3 v = normalize(vToCamera);
    vec4 base = uColor * vColor;
    if (uGrain > 0.0) {
        vec3 a = abs(n);
        vec2 uv = a.y >= max(a.x, a.z) ? vWorld.xz : (a.x >= a.z ? vWorld.zy : vWorld.xy);
        float g = texture(uGrainTexture, uv / uGrainScale).r;
        base.rgb *= 1.0 + uGrain * (g - 0.5) * 2.0;
    }
    float wrap = clamp((dot(n, uLightDirection) + 0.45) / 1.45, 0.0, 1.0);
    vec3 ambient = mix(vec3(0.50, 0.47, 0.45), vec3(0.60, 0.62, 0.66), n.y * 0.5 + 0.5);
    vec3 lit = base.rgb * (ambient + vec3(0.46) * wrap * wrap);
    vec3 h = normalize(uLightDirection + v);
    lit += vec3(0.10) * pow(max(dot(n, h), 0.0), 24.0);
    float facing = clamp(dot(n, v), 0.0, 1.0);
    lit += vec3(0.85) * uRim * pow(1.0 - facing, 3.0);
    lit += uEmission.rgb;
    outColor = vec4(lit, base.a);
}
)";

// Particles, and the contact shadows on the ground: a shadow's corners are at (+-1, +-1) of
// its ellipse, and it fades from its inner quarter out to the rim; a particle's corner
// attribute is left at its default of 0, so the whole square keeps its colour.
constexpr const char* kParticleVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec4 aColor;
layout(location = 2) in vec2 aCorner;
uniform mat4 uViewProjection;
out vec4 vColor;
out vec2 vCorner;
void main() {
    vColor = aColor;
    vCorner = aCorner;
    gl_Position = uViewProjection * vec4(Bend(aPosition), 1.0);
}
)";

constexpr const char* kParticleFragment = R"(
precision highp float;
in vec4 vColor;
in vec2 vCorner;
layout(location = 0) out vec4 outColor;
void main() {
    float r = length(vCorner);
    if (r >= 1.0) discard;
    outColor = vec4(vColor.rgb, vColor.a * (1.0 - smoothstep(0.25, 1.0, r)));
}
)";

constexpr const char* kUiVertex = R"(
layout(location = 0) in vec2 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
layout(location = 3) in vec2 aLocal;
layout(location = 4) in vec4 aShape;
uniform vec2 uScreenSize;
out vec2 vUv;
out vec4 vColor;
out vec2 vLocal;
out vec4 vShape;
void main() {
    vUv = aUv;
    vColor = aColor;
    vLocal = aLocal;
    vShape = aShape;
    gl_Position = vec4(aPosition / uScreenSize * 2.0 - 1.0, 0.0, 1.0);
}
)";

// The modes are UiFill's: 0 plain, 1 rounded rectangle, 2 picture, 3 glyph coverage. Pictures
// (RGBA) and the glyph atlas (one channel) sit on texture units of their own, 0 and 1, so every
// draw of the interface sees the same texture formats (see the top of gl_renderer.hpp).
constexpr const char* kUiFragment = R"(
precision highp float;
in vec2 vUv;
in vec4 vColor;
in vec2 vLocal;
in vec4 vShape;
uniform sampler2D uTexture;
uniform sampler2D uGlyphs;
layout(location = 0) out vec4 outColor;
void main() {
    int mode = int(vShape.w + 0.5);
    vec4 color = vColor;
    if (mode == 1) {
        vec2 q = abs(vLocal) - (vShape.xy - vec2(vShape.z));
        float d = length(max(q, 0.0)) + min(max(q.x, q.y), 0.0) - vShape.z;
        float edge = max(fwidth(d), 1e-4);
        color.a *= clamp(0.5 - d / edge, 0.0, 1.0);
    } else if (mode == 2) {
        color *= texture(uTexture, vUv);
    } else if (mode == 3) {
        color.a *= texture(uGlyphs, vUv).r;
    }
    if (color.a <= 0.0) discard;
    outColor = color;
}
)";

std::string WithBend(const char* source) { return std::string(kBend) + source; }

// A vertex array over one streaming vertex buffer and index buffer, refilled every frame.
struct StreamBuffer {
    GLuint vertexArray = 0, vertexBuffer = 0, indexBuffer = 0;

    void Create() {
        glGenVertexArrays(1, &vertexArray);
        glGenBuffers(1, &vertexBuffer);
        glGenBuffers(1, &indexBuffer);
        glBindVertexArray(vertexArray);
        glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indexBuffer);
    }
    void Attribute(GLuint index, GLint components, GLsizei stride, std::size_t offset) {
        glEnableVertexAttribArray(index);
        glVertexAttribPointer(index, components, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(offset));
    }
    template <class V> void Fill(const std::vector<V>& vertices, const std::vector<std::uint32_t>& indices) {
        glBindVertexArray(vertexArray);
        glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(V)), vertices.data(), GL_STREAM_DRAW);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(std::uint32_t)),
                     indices.data(), GL_STREAM_DRAW);
    }
    void Destroy() {
        glDeleteBuffers(1, &vertexBuffer);
        glDeleteBuffers(1, &indexBuffer);
        glDeleteVertexArrays(1, &vertexArray);
    }
};

const void* IndexOffset(int firstIndex) {
    return reinterpret_cast<const void*>(static_cast<std::size_t>(firstIndex) * sizeof(std::uint32_t));
}

}  // namespace

// The pictures the interface asks for: sprite files, read once each, and the glyph atlas.
class InterfacePictures : public UiResources {
public:
    InterfacePictures() : _atlasTexture(std::make_unique<Texture>(_atlas.Size(), _atlas.Size(), Texture::Format::R8)) {}

    Picture Sprite(const std::string& name) override {
        auto it = _sprites.find(name);
        if (it == _sprites.end()) it = _sprites.emplace(name, Load(name)).first;
        if (!it->second) return {};
        return {it->second->Id(), {static_cast<float>(it->second->Width()), static_cast<float>(it->second->Height())}};
    }

    std::optional<GlyphPicture> Glyph(const Font& font, char32_t codepoint, int pixelSize) override {
        const int size = std::min(pixelSize, GlyphAtlas::kMaxPixelSize);
        const AtlasGlyph* glyph = _atlas.Find(font, codepoint, size);
        if (!glyph) return std::nullopt;
        return GlyphPicture{_atlasTexture->Id(), glyph->size, glyph->offset, glyph->uvMin, glyph->uvMax, size};
    }

    // Before a frame's interface: an atlas made for another pixel density (the window went to
    // another screen) is made again with its texture, and one that ran out of room starts again.
    void BeginFrame() {
        // The remade atlas marks all its rows dirty, so the new texture gets its empty picture too.
        if (_atlas.SetDensity(Screen::DpiScale()))
            _atlasTexture = std::make_unique<Texture>(_atlas.Size(), _atlas.Size(), Texture::Format::R8);
        if (_atlas.Full()) _atlas.Clear();
    }
    // The glyph atlas's texture (it changes when the atlas is made again).
    GLuint AtlasTexture() const { return _atlasTexture->Id(); }
    // After it: the glyphs added go up to the texture.
    void UploadGlyphs() {
        int first = 0, last = 0;
        if (_atlas.TakeDirtyRows(first, last))
            _atlasTexture->UpdateRows(first, last - first, _atlas.Pixels().data() + static_cast<std::size_t>(first) * _atlas.Size());
    }

private:
    // A sprite named "Panel" is assets/sprites/Panel.png, "Icons/Cap" assets/sprites/Icons/Cap.png,
    // when that file is there; without it the interface draws the sprite's usual rounded shape,
    // so a missing file is not an error.
    static std::unique_ptr<Texture> Load(const std::string& name) {
        const std::filesystem::path file = Resources::SpritePath(name);
        std::error_code ec;
        if (file.empty() || !std::filesystem::is_regular_file(file, ec)) return nullptr;
        std::string error;
        std::optional<ImagePixels> image = LoadImageFile(file, error);
        if (!image) {
            Log::Warning("The sprite " + name + " can't be read: " + error);
            return nullptr;
        }
        return std::make_unique<Texture>(*image);
    }

    GlyphAtlas _atlas;
    std::unique_ptr<Texture> _atlasTexture;
    std::unordered_map<std::string, std::unique_ptr<Texture>> _sprites;
};

struct GlRenderer::Impl {
    Shader lit, particle, ui;
    GpuMeshCache meshes{MakeGlMeshUploader()};
    StreamBuffer particleBuffer, shadowBuffer, uiBuffer;
    Texture white{1, 1, Texture::Format::Rgba8, std::array<std::uint8_t, 4>{255, 255, 255, 255}.data()};
    std::unique_ptr<Texture> grain;  // made for the first frame that draws the world
    InterfacePictures pictures;
    SceneDrawList scene;
    UiDrawList interface;

    struct {
        int model, normalMatrix, viewProjection, camera, curve, color, emission, rim, light, grain, grainScale,
            grainTexture;
    } litAt{};
    struct {
        int viewProjection, camera, curve;
    } particleAt{};
    struct {
        int screenSize, texture, glyphs;
    } uiAt{};
    std::unique_ptr<FrameTarget> frame;

    bool Build(std::string& error) {
        if (!lit.Build("lit", WithBend(kLitVertex), kLitFragment, error)) return false;
        if (!particle.Build("particle", WithBend(kParticleVertex), kParticleFragment, error)) return false;
        if (!ui.Build("interface", kUiVertex, kUiFragment, error)) return false;
        litAt = {lit.Uniform("uModel"), lit.Uniform("uNormalMatrix"), lit.Uniform("uViewProjection"),
                 lit.Uniform("uCameraPosition"), lit.Uniform("uCurveStrength"), lit.Uniform("uColor"),
                 lit.Uniform("uEmission"), lit.Uniform("uRim"), lit.Uniform("uLightDirection"),
                 lit.Uniform("uGrain"), lit.Uniform("uGrainScale"), lit.Uniform("uGrainTexture")};
        particleAt = {particle.Uniform("uViewProjection"), particle.Uniform("uCameraPosition"),
                      particle.Uniform("uCurveStrength")};
        uiAt = {ui.Uniform("uScreenSize"), ui.Uniform("uTexture"), ui.Uniform("uGlyphs")};

        particleBuffer.Create();
        const auto particleStride = static_cast<GLsizei>(sizeof(ParticleVertex));
        particleBuffer.Attribute(0, 3, particleStride, offsetof(ParticleVertex, position));
        particleBuffer.Attribute(1, 4, particleStride, offsetof(ParticleVertex, color));
        shadowBuffer.Create();
        const auto shadowStride = static_cast<GLsizei>(sizeof(ShadowVertex));
        shadowBuffer.Attribute(0, 3, shadowStride, offsetof(ShadowVertex, position));
        shadowBuffer.Attribute(1, 4, shadowStride, offsetof(ShadowVertex, color));
        shadowBuffer.Attribute(2, 2, shadowStride, offsetof(ShadowVertex, corner));
        uiBuffer.Create();
        const auto uiStride = static_cast<GLsizei>(sizeof(UiVertex));
        uiBuffer.Attribute(0, 2, uiStride, offsetof(UiVertex, position));
        uiBuffer.Attribute(1, 2, uiStride, offsetof(UiVertex, uv));
        uiBuffer.Attribute(2, 4, uiStride, offsetof(UiVertex, color));
        uiBuffer.Attribute(3, 2, uiStride, offsetof(UiVertex, local));
        uiBuffer.Attribute(4, 4, uiStride, offsetof(UiVertex, shape));
        glBindVertexArray(0);
        return true;
    }

    ~Impl() {
        particleBuffer.Destroy();
        shadowBuffer.Destroy();
        uiBuffer.Destroy();
    }

    void DrawWorld(const World& world, const Camera& camera, Stats& stats) {
        scene.Build(world, camera);
        const glm::mat4 viewProjection = camera.ViewProjectionMatrix();
        const glm::vec3 eye = camera.GetTransform().Position();
        const float curve = ShaderGlobals::GetFloat("_CurveStrength", 0.0f);

        glEnable(GL_DEPTH_TEST);
        glDepthFunc(GL_LESS);
        glEnable(GL_CULL_FACE);
        glCullFace(GL_BACK);
        lit.Use();
        glUniformMatrix4fv(litAt.viewProjection, 1, GL_FALSE, glm::value_ptr(viewProjection));
        glUniform3fv(litAt.camera, 1, glm::value_ptr(eye));
        glUniform1f(litAt.curve, curve);
        glUniform3fv(litAt.light, 1, glm::value_ptr(LightDirection()));

        // The grain stays bound through the pass, whether a material uses it or not, so the
        // GL sees one sampler state for every mesh (a software GL compiles a shader per state).
        glUniform1i(litAt.grainTexture, 0);
        glActiveTexture(GL_TEXTURE0);
        glBindTexture(GL_TEXTURE_2D, Grain());

        glDisable(GL_BLEND);
        glDepthMask(GL_TRUE);
        for (const MeshDraw& draw : scene.Opaque()) DrawMesh(draw, stats);
        // Flat patches drawn with the particles' program, from both sides, blended over what is
        // drawn and tested against its depth without writing any.
        const auto drawPatches = [&](auto& buffer, const auto& vertices, const auto& indices) {
            glDisable(GL_CULL_FACE);
            glEnable(GL_BLEND);
            glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
            glDepthMask(GL_FALSE);
            particle.Use();
            glUniformMatrix4fv(particleAt.viewProjection, 1, GL_FALSE, glm::value_ptr(viewProjection));
            glUniform3fv(particleAt.camera, 1, glm::value_ptr(eye));
            glUniform1f(particleAt.curve, curve);
            buffer.Fill(vertices, indices);
            glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(indices.size()), GL_UNSIGNED_INT, nullptr);
        };
        if (scene.ShadowCount() > 0) {
            // On the ground, under what stands on it.
            drawPatches(shadowBuffer, scene.ShadowVertices(), scene.ShadowIndices());
            stats.shadows = scene.ShadowCount();
            glEnable(GL_CULL_FACE);
            glDisable(GL_BLEND);
            glDepthMask(GL_TRUE);
            lit.Use();
        }
        if (!scene.Transparent().empty()) {
            glEnable(GL_BLEND);
            glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
            glDepthMask(GL_FALSE);
            for (const MeshDraw& draw : scene.Transparent()) DrawMesh(draw, stats);
        }
        glFrontFace(GL_CW);

        if (scene.ParticleCount() > 0) {
            // Confetti is seen from both sides as it tumbles, and must not hide what is behind its corners.
            drawPatches(particleBuffer, scene.ParticleVertices(), scene.ParticleIndices());
            stats.particles = scene.ParticleCount();
        }
        glDepthMask(GL_TRUE);
        glBindVertexArray(0);
    }

    void DrawMesh(const MeshDraw& draw, Stats& stats) {
        const GpuMesh& copy = meshes.Get(*draw.mesh);
        if (copy.indexCount == 0) return;
        const glm::mat3 linear(draw.model);
        // A mirrored object turns its triangles' winding round; keep its outside the front.
        glFrontFace(glm::determinant(linear) < 0.0f ? GL_CCW : GL_CW);
        const glm::mat3 normalMatrix = glm::transpose(glm::inverse(linear));
        glUniformMatrix4fv(litAt.model, 1, GL_FALSE, glm::value_ptr(draw.model));
        glUniformMatrix3fv(litAt.normalMatrix, 1, GL_FALSE, glm::value_ptr(normalMatrix));
        glUniform4f(litAt.color, draw.color.r, draw.color.g, draw.color.b, draw.color.a);
        glUniform4f(litAt.emission, draw.emission.r, draw.emission.g, draw.emission.b, draw.emission.a);
        glUniform1f(litAt.rim, draw.rim);
        glUniform1f(litAt.grain, draw.grain);
        if (draw.grain > 0.0f) glUniform1f(litAt.grainScale, draw.grainScale);
        glBindVertexArray(copy.vertexArray);
        glDrawElements(GL_TRIANGLES, copy.indexCount, GL_UNSIGNED_INT, nullptr);
        ++stats.meshDraws;
        stats.triangles += copy.indexCount / 3;
    }

    // The surface grain's texture, repeating across the surface.
    GLuint Grain() {
        if (!grain) {
            const std::vector<std::uint8_t> pixels = SurfaceGrain::Make();
            grain = std::make_unique<Texture>(SurfaceGrain::kSize, SurfaceGrain::kSize, Texture::Format::R8, pixels.data());
            glBindTexture(GL_TEXTURE_2D, grain->Id());
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
        }
        return grain->Id();
    }

    // The interface's program with the screen's size, the glyph atlas on unit 1 and unit 0 active
    // for the picture of the draw.
    void UseInterfaceProgram(int width, int height) {
        ui.Use();
        glUniform2f(uiAt.screenSize, static_cast<float>(width), static_cast<float>(height));
        glUniform1i(uiAt.texture, 0);
        glUniform1i(uiAt.glyphs, 1);
        glActiveTexture(GL_TEXTURE1);
        glBindTexture(GL_TEXTURE_2D, pictures.AtlasTexture());
        glActiveTexture(GL_TEXTURE0);
    }

    void DrawInterface(const World& world, int width, int height, Stats& stats) {
        pictures.BeginFrame();
        interface.Build(world, pictures);
        pictures.UploadGlyphs();
        if (interface.Batches().empty()) return;

        glDisable(GL_DEPTH_TEST);
        glDisable(GL_CULL_FACE);
        glEnable(GL_BLEND);
        glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        UseInterfaceProgram(width, height);
        const GLuint atlas = pictures.AtlasTexture();
        uiBuffer.Fill(interface.Vertices(), interface.Indices());
        for (const UiBatch& batch : interface.Batches()) {
            if (batch.clipped) {
                glEnable(GL_SCISSOR_TEST);
                glScissor(batch.clip.x, batch.clip.y, batch.clip.z, batch.clip.w);
            } else {
                glDisable(GL_SCISSOR_TEST);
            }
            // The atlas stays on its own unit; unit 0 keeps a picture of the same format meanwhile.
            glBindTexture(GL_TEXTURE_2D, batch.texture && batch.texture != atlas ? batch.texture : white.Id());
            glDrawElements(GL_TRIANGLES, batch.indexCount, GL_UNSIGNED_INT, IndexOffset(batch.firstIndex));
        }
        glDisable(GL_SCISSOR_TEST);
        glBindVertexArray(0);
        stats.uiQuads = interface.QuadCount();
        stats.uiBatches = static_cast<int>(interface.Batches().size());
    }
};

GlRenderer::GlRenderer() = default;
GlRenderer::~GlRenderer() = default;

namespace {

// The treatment BOBBIN_EDGES asks for; nothing when it is not set or names none of them.
std::optional<EdgeTreatment> AskedEdges() {
    const char* asked = std::getenv("BOBBIN_EDGES");
    if (!asked || !*asked) return std::nullopt;
    std::optional<EdgeTreatment> edges = ParseEdgeTreatment(asked);
    if (!edges)
        Log::Warning("BOBBIN_EDGES=" + std::string(asked) + " is none of none, fxaa, 4x: the edges are chosen for the GL");
    return edges;
}

// The background behind the world at the screen's bottom and top edges: the camera's
// gradient, each colour premultiplied by its alpha (as when it was laid over a see-through
// black screen), or its background colour over the whole screen (the window has no alpha).
std::pair<Color, Color> Background(const Camera& camera) {
    if (!camera.BackgroundTopColor()) {
        const Color plain = camera.BackgroundColor();
        return {{plain.r, plain.g, plain.b, 1.0f}, {plain.r, plain.g, plain.b, 1.0f}};
    }
    const auto premultiplied = [](Color c) { return Color{c.r * c.a, c.g * c.a, c.b * c.a, c.a}; };
    return {premultiplied(camera.BackgroundAt(0.0f)), premultiplied(camera.BackgroundAt(1.0f))};
}

}  // namespace

std::unique_ptr<GlRenderer> GlRenderer::Create(std::string& error) {
    std::unique_ptr<GlRenderer> renderer(new GlRenderer());
    const auto* name = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    renderer->_glName = name ? name : "";
    GLint maxSamples = 0;
    glGetIntegerv(GL_MAX_SAMPLES, &maxSamples);
    const EdgeTreatment edges = ChooseEdgeTreatment(renderer->_glName, maxSamples, AskedEdges());
    renderer->_impl = std::make_unique<Impl>();
    if (!renderer->_impl->Build(error)) return nullptr;
    renderer->_impl->frame = FrameTarget::Create(edges, error);
    if (!renderer->_impl->frame) return nullptr;
    return renderer;
}

EdgeTreatment GlRenderer::Edges() const { return _impl->frame->Edges(); }

void GlRenderer::BindFrameForReading(bool alpha) { _impl->frame->BindForReading(alpha); }

glm::vec3 GlRenderer::LightDirection() { return glm::normalize(glm::vec3(0.35f, 1.0f, -0.6f)); }

void GlRenderer::Draw(World& world) {
    _stats = {};
    const int width = Screen::Width(), height = Screen::Height();
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, width, height);
    glDisable(GL_SCISSOR_TEST);
    const Camera* camera = Camera::Main(world);
    const auto [bottom, top] = camera ? Background(*camera) : std::pair{Color::Black(), Color::Black()};
    if (camera && _impl->frame->BeginWorld(width, height)) {
        _impl->DrawWorld(world, *camera, _stats);
        _impl->frame->EndWorld(bottom, top);
    } else {
        // No world, or no frame to draw it into: onto the window, cleared to the background.
        glClearColor(bottom.r, bottom.g, bottom.b, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT);
        if (camera) _impl->DrawWorld(world, *camera, _stats);
    }
    _impl->DrawInterface(world, width, height, _stats);
    _impl->meshes.EndFrame();
    _stats.meshUploads = _impl->meshes.UploadCount();
}

}  // namespace engine
