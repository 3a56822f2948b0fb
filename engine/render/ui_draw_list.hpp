// UiDrawList: the user interface of a world as quads in screen pixels, ready
// for the renderer to draw on top of the game in one pass. The root canvases
// go in their drawing order, each canvas's graphics parents first (see
// Canvas::CollectGraphics), so later quads cover earlier ones.
//
// What each graphic gives:
//   Image, no sprite                 a plain rectangle of its colour
//   Image, sprite with a picture     the picture tinted by its colour (filled
//                                    images show the left fillAmount of it)
//   Image, sprite without a picture  a rounded rectangle of its colour (a
//                                    circle for sprites named like "Circle",
//                                    "Knob" or "Dot"), the look our sprites have
//   TextLabel                        one quad per glyph from the glyph atlas
//   UiParticles                      one plain quad per live piece, in its
//                                    colour times the graphic's, turned by its
//                                    angle and faded at the end of its life
// Colours are the graphic's colour with the alpha of every canvas group above
// it multiplied in; a graphic that ends up fully transparent adds nothing.
// A graphic under a RectMask is clipped to the masks' screen area.
//
// Quads that share a texture and a clip area are merged into one batch;
// quads without a texture (plain and rounded rectangles) join any batch.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/math/color.hpp"

namespace engine {

class Font;
class UiParticles;
class World;

// How a quad's pixels are coloured (the shader's modes).
enum class UiFill : int {
    Plain = 0,    // the vertex colour
    Rounded = 1,  // the vertex colour inside a rounded rectangle, smooth at its edge
    Picture = 2,  // the texture (RGBA) times the vertex colour
    Glyph = 3,    // the vertex colour with the texture's red channel as coverage
};

struct UiVertex {
    glm::vec2 position{0.0f};  // screen pixels, origin bottom-left
    glm::vec2 uv{0.0f};
    glm::vec4 color{1.0f};     // RGBA, alpha not premultiplied
    glm::vec2 local{0.0f};     // rounded rectangles: the point relative to the rectangle's centre, its own units
    glm::vec4 shape{0.0f};     // rounded rectangles: half width, half height, corner radius (own units); w: the UiFill
};

struct UiBatch {
    std::uint32_t texture = 0;   // GL texture name; 0 when no quad of the batch samples one
    bool clipped = false;        // draw only inside `clip`
    glm::ivec4 clip{0};          // x, y, width, height in screen pixels (origin bottom-left)
    int firstIndex = 0;          // into Indices()
    int indexCount = 0;
};

// What the draw list needs from the renderer: pictures of sprites and glyphs.
class UiResources {
public:
    virtual ~UiResources() = default;

    struct Picture {
        std::uint32_t texture = 0;  // 0: the sprite has no picture
        glm::vec2 size{0.0f};       // pixels
    };
    // The picture of a sprite name (texture 0 when there is no file for it).
    virtual Picture Sprite(const std::string& name) = 0;

    struct GlyphPicture {
        std::uint32_t texture = 0;
        glm::ivec2 size{0};    // bitmap size, pixels
        glm::ivec2 offset{0};  // from the pen on the baseline to the bitmap's top-left, pixels (y down)
        glm::vec2 uvTopLeft{0.0f};
        glm::vec2 uvBottomRight{0.0f};
        int pixelSize = 0;     // em size it was rasterised at; below the size asked for when that was too big
    };
    // The glyph rasterised at an em size in whole pixels; nothing for glyphs without ink.
    virtual std::optional<GlyphPicture> Glyph(const Font& font, char32_t codepoint, int pixelSize) = 0;
};

class UiDrawList {
public:
    // Rebuilds the list from the world's root canvases (layouts as they are now).
    void Build(const World& world, UiResources& resources);
    void Clear();

    const std::vector<UiVertex>& Vertices() const { return _vertices; }
    const std::vector<std::uint32_t>& Indices() const { return _indices; }  // six per quad
    const std::vector<UiBatch>& Batches() const { return _batches; }
    int QuadCount() const { return static_cast<int>(_indices.size() / 6); }

    // Corner radius of a rounded rectangle of this size (own units) for a sprite name.
    static float CornerRadius(glm::vec2 size, const std::string& sprite);

private:
    struct Quad {
        glm::vec3 corners[4];  // screen pixels: bottom-left, top-left, top-right, bottom-right
        glm::vec2 uvMin{0.0f}, uvMax{1.0f};  // uv at the bottom-left and the top-right corner
        glm::vec4 color{1.0f};
        glm::vec2 halfSize{0.0f};
        float radius = 0.0f;
        UiFill fill = UiFill::Plain;
        std::uint32_t texture = 0;
    };
    void AddQuad(const Quad& quad, bool clipped, glm::ivec4 clip);
    // `tint` is the effect's colour with the canvas groups above it multiplied in.
    void AddParticles(const UiParticles& effect, Color tint, const glm::mat4& toScreen, bool clipped, glm::ivec4 clip);

    std::vector<UiVertex> _vertices;
    std::vector<std::uint32_t> _indices;
    std::vector<UiBatch> _batches;
};

}  // namespace engine
