/*
 * Turns the UI graphics of a world into one vertex and one index list, cut into batches that each
 * need a single texture and scissor. Build goes through the root canvases, finds the mask and
 * group alpha of each graphic, and places its quads on screen according to whether it is an image,
 * particles or text. Every quad ends in AddQuad, which extends the last batch or opens a new one,
 * so the drawing order is kept. Each Build starts by clearing the lists.
 */
#include "engine/render/ui_draw_list.hpp"

#include <algorithm>
#include <cctype>
#include <cmath>

#include "engine/core/scene_object.hpp"
#include "engine/core/world.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/canvas_group.hpp"
#include "engine/ui/font.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/rect_mask.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/text_label.hpp"
#include "engine/ui/ui_particles.hpp"

namespace engine {

namespace {

// The share of the shorter side a rounded rectangle's corner takes, and the largest corner, in own units.
constexpr float kCornerShare = 0.2f;
// The cap takes over once the shorter side passes 140 units, as 140 * 0.2 is 28.
constexpr float kMaxCorner = 28.0f;

// Matches any part of the name, whatever its case: "Knob_Big" counts, and so does "Dotted".
bool NamesACircle(const std::string& sprite) {
    std::string lower(sprite);
    std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
    return lower.find("circle") != std::string::npos || lower.find("knob") != std::string::npos ||
           lower.find("dot") != std::string::npos;
}

// Rounds outwards so that partly covered pixels stay visible, and cuts off what lies below zero. A
// clip from (10.4, -3) to (50.2, 20) gives x 10, y 0, width 41, height 20. Taking the maximum with
// `lo` keeps the sizes from going negative: a clip wholly below zero gets size 0, which Build
// skips.
glm::ivec4 ScissorOf(const UiRect& clip) {
    const glm::vec2 lo = glm::floor(glm::max(clip.min, glm::vec2(0.0f)));
    const glm::vec2 hi = glm::ceil(glm::max(clip.Max(), lo));
    return {static_cast<int>(lo.x), static_cast<int>(lo.y), static_cast<int>(hi.x - lo.x), static_cast<int>(hi.y - lo.y)};
}

// Pixels per own unit of a transform, along its x axis (the canvas scale times any element scale).
float PixelsPerUnit(const glm::mat4& toScreen) {
    // The first column is where the matrix sends a step of one unit along x, so its length on
    // screen is the scale, whatever the rotation.
    return glm::length(glm::vec2(toScreen[0]));
}

}  // namespace

// A 100 by 40 rectangle gets corners of 8, a 300 by 200 one 28 instead of 40. A circle's name
// gives half the shorter side, which makes a square fully round.
float UiDrawList::CornerRadius(glm::vec2 size, const std::string& sprite) {
    const float shorter = std::max(0.0f, std::min(size.x, size.y));
    if (NamesACircle(sprite)) return shorter * 0.5f;
    return std::min(shorter * kCornerShare, kMaxCorner);
}

void UiDrawList::Clear() {
    _vertices.clear();
    _indices.clear();
    _batches.clear();
}

void UiDrawList::Build(const World& world, UiResources& resources) {
    Clear();
    // Every graphic drawn is active, so only enabled masks and groups can reach it: without
    // any in the world, none is looked for above each graphic.
    const bool anyMask = !world.EnabledOfType<RectMask>().empty();
    const bool anyGroup = !world.EnabledOfType<CanvasGroup>().empty();
    std::vector<Graphic*> graphics;
    for (Canvas* canvas : Canvas::RootCanvases(world)) {
        graphics.clear();
        canvas->CollectGraphics(graphics);
        for (Graphic* graphic : graphics) {
            RectTransform* rect = graphic->GetRectTransform();
            if (!rect) continue;
            const SceneObject& object = *graphic->Object();
            UiRect clipArea;
            const bool clipped = anyMask && RectMask::ClipRectAt(object, clipArea);
            const float groups = anyGroup ? CanvasGroup::AlphaAt(object) : 1.0f;
            // Left at zero for an unclipped graphic; AddQuad then ignores it when comparing
            // batches.
            const glm::ivec4 clip = clipped ? ScissorOf(clipArea) : glm::ivec4(0);
            if (clipped && (clip.z <= 0 || clip.w <= 0)) continue;  // masked away entirely
            const glm::mat4& toScreen = rect->LocalToWorldMatrix();
            auto screen = [&](glm::vec2 p) { return glm::vec3(toScreen * glm::vec4(p, 0.0f, 1.0f)); };

            if (auto* image = dynamic_cast<Image*>(graphic)) {
                const Color tint = image->color.WithAlpha(image->color.a * groups);
                if (tint.a <= 0.0f) continue;
                Quad quad;
                quad.color = tint.ToVec4();
                UiResources::Picture picture;
                if (!image->sprite.empty()) picture = resources.Sprite(image->sprite);
                const UiRect area = image->DrawRect(picture.texture ? picture.size : glm::vec2(0.0f));
                if (area.size.x <= 0.0f || area.size.y <= 0.0f) continue;
                // A sprite that is named but has no texture is drawn as a rounded rectangle; an
                // image without a sprite name keeps the quad's default fill.
                if (picture.texture) {
                    quad.fill = UiFill::Picture;
                    quad.texture = picture.texture;
                    // At a fill amount of 0.3 the right corners sample u = 0.3, so the rest of the
                    // picture is left out.
                    if (image->type == ImageType::Filled) quad.uvMax.x = std::clamp(image->fillAmount, 0.0f, 1.0f);
                } else if (!image->sprite.empty()) {
                    quad.fill = UiFill::Rounded;
                    // The corner follows the whole rectangle, so a filling bar keeps its round left end.
                    const UiRect whole = rect->LocalRect();
                    // The second limit keeps the corners inside a narrow area: a 200 by 40 bar has
                    // a radius of 8, but with only 10 units of its width drawn the radius drops to
                    // 5.
                    quad.radius = std::min(CornerRadius(whole.size, image->sprite), 0.5f * std::min(area.size.x, area.size.y));
                }
                quad.halfSize = area.size * 0.5f;
                const glm::vec2 lo = area.min, hi = area.Max();
                // The order is low corner, then up, across and down again; AddQuad lists its uvs
                // and local positions in the same order, so the two must change together.
                quad.corners[0] = screen({lo.x, lo.y});
                quad.corners[1] = screen({lo.x, hi.y});
                quad.corners[2] = screen({hi.x, hi.y});
                quad.corners[3] = screen({hi.x, lo.y});
                AddQuad(quad, clipped, clip);
            } else if (auto* confetti = dynamic_cast<UiParticles*>(graphic)) {
                AddParticles(*confetti, confetti->color.WithAlpha(confetti->color.a * groups), toScreen, clipped, clip);
            } else if (auto* label = dynamic_cast<TextLabel*>(graphic)) {
                if (groups <= 0.0f || label->text.empty()) continue;
                const float pixelsPerUnit = PixelsPerUnit(toScreen);
                for (const PlacedGlyph& placed : label->Layout().glyphs) {
                    glm::vec4 color = placed.color.ToVec4();
                    color.w *= groups;
                    if (color.w <= 0.0f) continue;
                    const Font& font = placed.font ? *placed.font : Font::Regular();
                    // Glyphs are asked for in screen pixels: size 20 at 1.5 pixels per unit asks
                    // for 30. Skipping results below 1 also guarantees that placed.size is above
                    // zero where it divides below.
                    const int pixelSize = std::clamp(static_cast<int>(std::lround(placed.size * pixelsPerUnit)), 0, 4096);
                    if (pixelSize < 1) continue;
                    const std::optional<UiResources::GlyphPicture> glyph = resources.Glyph(font, placed.codepoint, pixelSize);
                    if (!glyph || !glyph->texture) continue;
                    // The atlas may hold a glyph at a smaller size than asked: scale its bitmap up to the layout's size.
                    const int rasterSize = glyph->pixelSize > 0 ? glyph->pixelSize : pixelSize;
                    // If size 20 was asked for at 30 pixels but the atlas holds 15, this is 0.75
                    // bitmap pixels per unit, and a bitmap 12 pixels wide still covers 16 units.
                    const float bitmapPixelsPerUnit = static_cast<float>(rasterSize) / placed.size;
                    const glm::vec2 size = glm::vec2(glyph->size) / bitmapPixelsPerUnit;
                    // The glyph's offset counts downwards while own units count upwards, hence the
                    // changed sign.
                    const glm::vec2 topLeft = placed.origin + glm::vec2(glyph->offset.x, -glyph->offset.y) / bitmapPixelsPerUnit;
                    const glm::vec2 lo{topLeft.x, topLeft.y - size.y}, hi{topLeft.x + size.x, topLeft.y};
                    Quad quad;
                    quad.fill = UiFill::Glyph;
                    quad.texture = glyph->texture;
                    quad.color = color;
                    // uvMin belongs to the low corner, so it pairs the left u with the bottom v,
                    // and uvMax the right u with the top v.
                    quad.uvMin = {glyph->uvTopLeft.x, glyph->uvBottomRight.y};
                    quad.uvMax = {glyph->uvBottomRight.x, glyph->uvTopLeft.y};
                    quad.corners[0] = screen(lo);
                    quad.corners[1] = screen({lo.x, hi.y});
                    quad.corners[2] = screen(hi);
                    quad.corners[3] = screen({hi.x, lo.y});
                    AddQuad(quad, clipped, clip);
                }
            }
        }
    }
}

void UiDrawList::AddParticles(const UiParticles& effect, Color tint, const glm::mat4& toScreen, bool clipped,
                              glm::ivec4 clip) {
    if (tint.a <= 0.0f) return;
    for (const UiParticle& piece : effect.Particles()) {
        Quad quad;
        // The tint multiplies all four channels, the fade only the alpha.
        quad.color = piece.color.ToVec4() * tint.ToVec4();
        quad.color.w *= piece.Fade();
        if (quad.color.w <= 0.0f) continue;
        const std::array<glm::vec2, 4> corners = effect.CornersOf(piece);
        for (int i = 0; i < 4; ++i) quad.corners[i] = glm::vec3(toScreen * glm::vec4(corners[i], 0.0f, 1.0f));
        quad.halfSize = effect.startSize * 0.5f;
        AddQuad(quad, clipped, clip);
    }
}

void UiDrawList::AddQuad(const Quad& quad, bool clipped, glm::ivec4 clip) {
    UiBatch* batch = _batches.empty() ? nullptr : &_batches.back();
    const bool sameClip = batch && batch->clipped == clipped && (!clipped || batch->clip == clip);
    // A quad without a texture fits any batch, and a batch without one takes on the first texture
    // that arrives. Quads with textures 0, 5, 0 and 7 thus make two batches: the first three
    // together, then the last. Only the newest batch is considered, since joining an older one
    // would draw the quad beneath later ones.
    const bool textureFits = batch && (quad.texture == 0 || batch->texture == 0 || batch->texture == quad.texture);
    if (!sameClip || !textureFits) {
        // The batch starts at the current end of the index list, so this must come before the
        // quad's indices are added.
        _batches.push_back({0, clipped, clip, static_cast<int>(_indices.size()), 0});
        batch = &_batches.back();
    }
    if (quad.texture) batch->texture = quad.texture;

    const auto base = static_cast<std::uint32_t>(_vertices.size());
    const glm::vec2 uvs[4] = {quad.uvMin, {quad.uvMin.x, quad.uvMax.y}, quad.uvMax, {quad.uvMax.x, quad.uvMin.y}};
    const glm::vec2 locals[4] = {-quad.halfSize, {-quad.halfSize.x, quad.halfSize.y}, quad.halfSize,
                                 {quad.halfSize.x, -quad.halfSize.y}};
    // The same for all four vertices, so it stays constant across the quad, while the local
    // position runs from -halfSize to halfSize.
    const glm::vec4 shape(quad.halfSize, quad.radius, static_cast<float>(quad.fill));
    for (int i = 0; i < 4; ++i) _vertices.push_back({glm::vec2(quad.corners[i]), uvs[i], quad.color, locals[i], shape});
    // Two triangles share the diagonal from corner 0 to corner 2: the second quad, with base 4,
    // adds 4, 5, 6 and 4, 6, 7.
    for (std::uint32_t i : {0u, 1u, 2u, 0u, 2u, 3u}) _indices.push_back(base + i);
    batch->indexCount += 6;
}

}  // namespace engine
