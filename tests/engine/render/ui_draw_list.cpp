// UiDrawList: the interface as screen-pixel quads, in drawing order, with the
// right fill, colour, clip and texture, merged into as few batches as it can.
#include "engine/render/ui_draw_list.hpp"

#include <gtest/gtest.h>

#include <map>

#include "engine/render/glyph_atlas.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/canvas_group.hpp"
#include "engine/ui/font.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/rect_mask.hpp"
#include "engine/ui/text_label.hpp"
#include "engine/ui/ui_particles.hpp"
#include "tests/engine/ui/ui_fixture.hpp"

using namespace engine;

namespace {

// The two ids are non-zero and differ, so a batch's texture tells whether its quads came from the
// sprite, from the glyphs, or from neither, which the tests expect as 0.
constexpr std::uint32_t kPhotoTexture = 7;
constexpr std::uint32_t kAtlasTexture = 9;

// Sprites: only "Photo" has a picture (100 x 50). Every glyph is the same 10 x 12 bitmap.
class FakePictures : public UiResources {
public:
    // Each ask is counted before it is answered, including asks for names without a picture, so a
    // test can tell how often the list looked a sprite up. A name such as "Rounded" gets an empty
    // picture, and the list has to choose its fill from the name alone.
    Picture Sprite(const std::string& name) override {
        ++spriteAsks[name];
        if (name == "Photo") return {kPhotoTexture, {100, 50}};
        return {};
    }
    // The font and the character are ignored; just the pixel size is noted, for tests that check
    // the scaling or that no glyph was asked for. In the offset {1, -12}, y counts downwards: the
    // bitmap's top is 12 pixels above the pen, and as it is 12 high its bottom edge lies on the
    // pen's line.
    std::optional<GlyphPicture> Glyph(const Font&, char32_t, int pixelSize) override {
        glyphSizes.push_back(pixelSize);
        return GlyphPicture{kAtlasTexture, {10, 12}, {1, -12}, {0.1f, 0.2f}, {0.3f, 0.4f}, pixelSize};
    }
    std::map<std::string, int> spriteAsks;
    std::vector<int> glyphSizes;
};

// The canvas stands ready before each test body. A test adds its elements, calls Build() once they
// are complete, then reads the quads and batches back from the list.
class UiDrawListTest : public ui_testing::UiTest {
protected:
    UiDrawListTest() { canvas = MakeCanvas(); }  // 1080 x 1920 units on 540 x 960 pixels: half a pixel a unit

    // The component is returned so that the test can still set its sprite, colour or fill; these
    // settings count as long as they are made before Build().
    Image* MakeImage(const std::string& name, Transform& parent, glm::vec2 size, glm::vec2 position = {0, 0}) {
        RectTransform& rect = Element(name, parent, size, position);
        return rect.Object()->AddComponent<Image>();
    }
    // Building again starts the list over: a test that builds once per case still finds a single
    // quad each time.
    void Build() { list.Build(world, pictures); }
    // The four vertices of quad i.
    const UiVertex* Quad(int i) const { return &list.Vertices()[static_cast<std::size_t>(i) * 4]; }
    // The fill travels as a float in shape.w, next to the half size and the corner radius, and is
    // turned back through int. Only the first vertex is read.
    static UiFill FillOf(const UiVertex* quad) { return static_cast<UiFill>(static_cast<int>(quad[0].shape.w)); }

    Canvas* canvas = nullptr;
    FakePictures pictures;
    UiDrawList list;
};

TEST_F(UiDrawListTest, AnImageCoversItsScreenRectangleInItsColourTimesTheGroupsAlpha) {
    RectTransform& panel = Element("Panel", RectOf(canvas), {800, 800});
    panel.Object()->AddComponent<CanvasGroup>()->alpha = 0.5f;
    // The quad's alpha is the image's 0.8 times the panel's 0.5, so 0.4. The group leaves red,
    // green and blue alone, which is why red stays 1.
    Image* image = MakeImage("Plain", panel, {200, 100}, {100, -50});
    image->color = {1.0f, 0.5f, 0.25f, 0.8f};
    Build();

    ASSERT_EQ(list.QuadCount(), 1);
    const UiVertex* quad = Quad(0);
    const auto corners = image->GetRectTransform()->WorldCorners();  // bottom-left, top-left, top-right, bottom-right
    for (int i = 0; i < 4; ++i) {
        EXPECT_FLOAT_EQ(quad[i].position.x, corners[i].x) << i;
        EXPECT_FLOAT_EQ(quad[i].position.y, corners[i].y) << i;
        EXPECT_FLOAT_EQ(quad[i].color.w, 0.4f);
        EXPECT_FLOAT_EQ(quad[i].color.x, 1.0f);
    }
    // 200 x 100 units at half a pixel each, centred 100 units right of and 50 below the screen's centre.
    EXPECT_FLOAT_EQ(quad[0].position.x, 270 + 50 - 50);
    // Screen y grows upwards: 50 units down are 25 pixels below 480, and half the height is
    // another 25, so the bottom edge is at 430.
    EXPECT_FLOAT_EQ(quad[0].position.y, 480 - 25 - 25);
    EXPECT_FLOAT_EQ(quad[2].position.x, 270 + 50 + 50);
    EXPECT_EQ(FillOf(quad), UiFill::Plain);
    ASSERT_EQ(list.Batches().size(), 1u);
    EXPECT_FALSE(list.Batches()[0].clipped);
    // A quad is two triangles, so six indices over its four vertices.
    EXPECT_EQ(list.Batches()[0].indexCount, 6);
}

TEST_F(UiDrawListTest, EachKindOfImageGetsItsFill) {
    struct Case {
        const char* sprite;
        UiFill fill;
        std::uint32_t texture;
        // The shorter side is 100, so the rounded sprite gets 20 and the circle half of that side,
        // 50. The fills without round corners must report 0.
        float radius;  // for a 200 x 100 rectangle
    };
    for (const Case& c : {Case{"", UiFill::Plain, 0, 0.0f}, Case{"Photo", UiFill::Picture, kPhotoTexture, 0.0f},
                          Case{"Rounded", UiFill::Rounded, 0, 20.0f}, Case{"KnobCircle", UiFill::Rounded, 0, 50.0f}}) {
        Image* image = MakeImage("Image", RectOf(canvas), {200, 100});
        image->SetSprite(c.sprite);
        // The half sizes checked below hold only if the quad fills the whole 200 x 100 rectangle.
        image->preserveAspect = false;
        Build();
        ASSERT_EQ(list.QuadCount(), 1) << c.sprite;
        EXPECT_EQ(FillOf(Quad(0)), c.fill) << c.sprite;
        EXPECT_EQ(list.Batches()[0].texture, c.texture) << c.sprite;
        EXPECT_FLOAT_EQ(Quad(0)[0].shape.z, c.radius) << c.sprite;
        EXPECT_EQ(Quad(0)[0].shape.x, 100.0f) << c.sprite;  // half the width, own units
        // Local coordinates are counted from the rectangle's centre in canvas units, not pixels,
        // so the top-right corner is at half the size, (100, 50).
        EXPECT_EQ(Quad(0)[2].local, glm::vec2(100.0f, 50.0f)) << c.sprite;
        // The canvas lives on through the loop, so without this the next case would find two
        // quads.
        world.DestroyImmediate(image->Object());
    }
    // count() is used since indexing the map with [] would itself add an entry.
    EXPECT_EQ(pictures.spriteAsks.count(""), 0u) << "no sprite, no look-up";
}

// A quarter of 400 units is 100 units, or 50 pixels on this screen. The picture is cut off rather
// than squeezed: u stops at 0.25 as the width does, while v still runs the full height.
TEST_F(UiDrawListTest, AFilledPictureShowsTheLeftPartOfItsPicture) {
    Image* bar = MakeImage("Bar", RectOf(canvas), {400, 100});
    bar->SetSprite("Photo");
    bar->type = ImageType::Filled;
    bar->fillAmount = 0.25f;
    Build();
    ASSERT_EQ(list.QuadCount(), 1);
    const UiVertex* quad = Quad(0);
    EXPECT_FLOAT_EQ(quad[2].position.x - quad[0].position.x, 400 * 0.25f * 0.5f);
    EXPECT_EQ(quad[0].uv, glm::vec2(0.0f, 0.0f));
    EXPECT_EQ(quad[2].uv, glm::vec2(0.25f, 1.0f));
}

// The square is 200 x 200 pixels on the screen. A 2:1 picture reaches the full width first, so its
// height comes to 100 and the rest of the square stays empty.
TEST_F(UiDrawListTest, PreservedAspectFitsThePictureInside) {
    Image* image = MakeImage("Photo", RectOf(canvas), {400, 400});
    image->SetSprite("Photo");  // 2:1
    image->preserveAspect = true;
    Build();
    const UiVertex* quad = Quad(0);
    EXPECT_FLOAT_EQ(quad[2].position.x - quad[0].position.x, 200.0f);
    EXPECT_FLOAT_EQ(quad[2].position.y - quad[0].position.y, 100.0f);
}

// Covers a fully clear colour, a group faded to zero above an image and above a label, and a
// disabled component. Each must leave out its quads altogether, so that not even an empty batch
// remains.
TEST_F(UiDrawListTest, InvisibleGraphicsAddNothing) {
    Image* clear = MakeImage("TapCatcher", RectOf(canvas), {1080, 1920});
    clear->color = Color::Clear();
    RectTransform& faded = Element("Faded", RectOf(canvas), {500, 500});
    faded.Object()->AddComponent<CanvasGroup>()->alpha = 0.0f;
    MakeImage("Hidden", faded, {100, 100});
    auto* label = Element("Label", faded, {300, 100}).Object()->AddComponent<TextLabel>();
    label->SetText("Hidden");
    Image* off = MakeImage("Disabled", RectOf(canvas), {100, 100});
    off->SetEnabled(false);
    Build();
    EXPECT_EQ(list.QuadCount(), 0);
    EXPECT_TRUE(list.Batches().empty());
    // The hidden label must be dropped before its glyphs are looked up, since a look-up could cost
    // a rasterised bitmap for nothing.
    EXPECT_TRUE(pictures.glyphSizes.empty());
}

// The fixture's own canvas falls between the orders -1 and 5. The images are not made in drawing
// order, so the expected red, green, cyan, blue can come only from the sorting order and, inside a
// canvas, from the hierarchy.
TEST_F(UiDrawListTest, CanvasesDrawInSortingOrderAndChildrenOverParents) {
    Canvas* top = MakeCanvas("Top", 5);   // made first, drawn last
    Canvas* below = MakeCanvas("Below", -1);
    MakeImage("OnTop", RectOf(top), {10, 10})->color = {0, 0, 1, 1};
    Image* parent = MakeImage("Parent", RectOf(canvas), {10, 10});
    parent->color = {0, 1, 0, 1};
    MakeImage("Child", parent->GetTransform(), {10, 10})->color = {0, 1, 1, 1};
    MakeImage("Bottom", RectOf(below), {10, 10})->color = {1, 0, 0, 1};
    Build();
    ASSERT_EQ(list.QuadCount(), 4);
    EXPECT_EQ(Quad(0)[0].color, glm::vec4(1, 0, 0, 1));
    EXPECT_EQ(Quad(1)[0].color, glm::vec4(0, 1, 0, 1));
    EXPECT_EQ(Quad(2)[0].color, glm::vec4(0, 1, 1, 1));
    EXPECT_EQ(Quad(3)[0].color, glm::vec4(0, 0, 1, 1));
}

// Confetti shown over a dimmed screen: drawn after the backdrop before it, before the caption after it.
TEST_F(UiDrawListTest, ConfettiIsDrawnAtItsPlaceInTheCanvasOrderAsFadingPieces) {
    MakeImage("Dim", RectOf(canvas), {1080, 1920})->color = {0, 0, 0, 0.5f};
    SceneObject* object = Element("Confetti", RectOf(canvas), {1080, 1920}).Object();
    // The component is set up while its object is inactive, so when it wakes it already has its
    // burst, lifetime and colours.
    object->SetActive(false);
    auto* confetti = object->AddComponent<UiParticles>();
    confetti->burst = 2;
    confetti->startLifetime = 2.0f;
    confetti->colors = {Color{1, 0.8f, 0}};
    confetti->color = {1, 1, 1, 0.5f};
    object->SetActive(true);
    MakeImage("Caption", RectOf(canvas), {100, 100})->color = {0, 0, 1, 1};
    // At 1.75 of 2 seconds a quarter second is left, and that is half the fade, so the pieces fade
    // over their last half second.
    confetti->Simulate(1.75f);  // half through their fade
    Build();

    ASSERT_EQ(list.QuadCount(), 4);
    EXPECT_FLOAT_EQ(Quad(0)[0].color.w, 0.5f) << "the backdrop first";
    EXPECT_FLOAT_EQ(Quad(3)[0].color.z, 1.0f) << "the caption last";
    const glm::mat4& toScreen = object->GetTransform().LocalToWorldMatrix();
    // The backdrop is quad 0, so the two pieces are quads 1 and 2 and belong to particles 0 and 1;
    // hence the i - 1 below.
    for (int i : {1, 2}) {
        EXPECT_EQ(FillOf(Quad(i)), UiFill::Plain);
        EXPECT_FLOAT_EQ(Quad(i)[0].color.y, 0.8f) << "the piece's colour";
        EXPECT_NEAR(Quad(i)[0].color.w, 0.5f * 0.5f, 1e-5f) << "times the graphic's alpha and the fade";
        // CornersOf() answers in the object's own space, so the corners go through its world
        // matrix before they compare with screen positions.
        const auto corners = confetti->CornersOf(confetti->Particles()[static_cast<std::size_t>(i - 1)]);
        for (int v = 0; v < 4; ++v) {
            const glm::vec4 want = toScreen * glm::vec4(corners[static_cast<std::size_t>(v)], 0.0f, 1.0f);
            EXPECT_NEAR(Quad(i)[v].position.x, want.x, 1e-3f);
            EXPECT_NEAR(Quad(i)[v].position.y, want.y, 1e-3f);
        }
    }
}

// All three images are untextured, so only the clip can split them. The last one is unclipped like
// the first but cannot join its batch, because the clipped item is drawn between them.
TEST_F(UiDrawListTest, GraphicsUnderAMaskAreClippedToItsScreenArea) {
    RectTransform& viewport = Element("Viewport", RectOf(canvas), {400, 200}, {0, 0});
    viewport.Object()->AddComponent<RectMask>();
    viewport.Object()->AddComponent<Image>();                   // on the mask itself: not clipped
    MakeImage("Item", viewport, {300, 300});                    // clipped
    MakeImage("Outside", RectOf(canvas), {50, 50}, {0, 600});   // not under the mask
    Build();
    ASSERT_EQ(list.QuadCount(), 3);
    ASSERT_EQ(list.Batches().size(), 3u);
    EXPECT_FALSE(list.Batches()[0].clipped);
    EXPECT_TRUE(list.Batches()[1].clipped);
    // The clip is x, y, width and height in pixels from the bottom-left corner. A viewport of 400
    // x 200 units is 200 x 100 pixels around (270, 480), which gives (170, 430, 200, 100).
    EXPECT_EQ(list.Batches()[1].clip, glm::ivec4(270 - 100, 480 - 50, 200, 100));
    EXPECT_EQ(list.Batches()[1].indexCount, 6);
    EXPECT_FALSE(list.Batches()[2].clipped);
}

// A mask without area leaves nothing of its children to show, so the item is left out instead of
// going into a batch with an empty clip.
TEST_F(UiDrawListTest, AGraphicMaskedAwayEntirelyIsSkipped) {
    RectTransform& viewport = Element("Viewport", RectOf(canvas), {0, 0});
    viewport.Object()->AddComponent<RectMask>();
    MakeImage("Item", viewport, {300, 300});
    Build();
    EXPECT_EQ(list.QuadCount(), 0);
}

TEST_F(UiDrawListTest, GlyphsSitOnThePenAtTheScreensPixelSize) {
    RectTransform& panel = Element("Panel", RectOf(canvas), {600, 200});
    panel.Object()->AddComponent<CanvasGroup>()->alpha = 0.5f;
    auto* label = Element("Level", panel, {600, 200}).Object()->AddComponent<TextLabel>();
    label->fontSize = 40;
    label->color = {1, 1, 0, 0.8f};
    label->SetText("LEVEL <#ff0000>7</color>");
    Build();

    const TextLayout& layout = label->Layout();
    ASSERT_EQ(static_cast<std::size_t>(list.QuadCount()), layout.glyphs.size());
    // Five letters and the 7 make six: neither the space nor the colour tags give a glyph, so quad
    // 5 is the coloured digit.
    ASSERT_EQ(layout.glyphs.size(), 6u);
    for (int size : pictures.glyphSizes) EXPECT_EQ(size, 20) << "40 units at half a pixel each";
    const glm::mat4& toScreen = label->GetTransform().LocalToWorldMatrix();
    for (std::size_t i = 0; i < layout.glyphs.size(); ++i) {
        const UiVertex* quad = Quad(static_cast<int>(i));
        const glm::vec2 pen = glm::vec2(toScreen * glm::vec4(layout.glyphs[i].origin, 0, 1));
        // The bitmap's top-left is 1 pixel right of the pen and 12 above it; it is 10 x 12 pixels.
        EXPECT_NEAR(quad[0].position.x, pen.x + 1, 1e-3f) << i;
        // The top is 12 pixels above the pen and the bitmap is 12 high, so the quad's bottom-left
        // corner is level with the pen.
        EXPECT_NEAR(quad[0].position.y, pen.y, 1e-3f) << i;
        EXPECT_NEAR(quad[2].position.x, pen.x + 11, 1e-3f) << i;
        EXPECT_NEAR(quad[2].position.y, pen.y + 12, 1e-3f) << i;
        EXPECT_EQ(FillOf(quad), UiFill::Glyph);
        EXPECT_EQ(quad[1].uv, glm::vec2(0.1f, 0.2f)) << "the bitmap's top row is at the quad's top";
        // Vertex 3 is the bottom-right corner and takes the larger v: in the atlas v runs
        // downwards, the other way from pictures, whose bottom-left corner has uv (0, 0).
        EXPECT_EQ(quad[3].uv, glm::vec2(0.3f, 0.4f));
    }
    EXPECT_EQ(Quad(0)[0].color, glm::vec4(1, 1, 0, 0.4f));
    EXPECT_EQ(Quad(5)[0].color, glm::vec4(1, 0, 0, 0.4f)) << "the tag's colour, faded with the label and its group";
    ASSERT_EQ(list.Batches().size(), 1u);
    EXPECT_EQ(list.Batches()[0].texture, kAtlasTexture);
}

// A quad without a texture fits into whatever batch is open, and only the last batch can be
// joined. The second photo may not go back to the first batch, as it would then be drawn beneath
// the text.
TEST_F(UiDrawListTest, QuadsShareABatchUnlessTheirTexturesOrClipsDiffer) {
    MakeImage("Photo", RectOf(canvas), {100, 100})->SetSprite("Photo");
    MakeImage("Plain", RectOf(canvas), {100, 100});                 // joins the photo's batch
    auto* label = Element("Label", RectOf(canvas), {400, 100}).Object()->AddComponent<TextLabel>();
    label->SetText("Hi");                                           // another texture: a new batch
    MakeImage("Rounded", RectOf(canvas), {100, 100})->SetSprite("Rounded");  // joins the glyphs
    MakeImage("Photo2", RectOf(canvas), {100, 100})->SetSprite("Photo");     // the photo again: a new batch
    Build();
    ASSERT_EQ(list.QuadCount(), 6);
    ASSERT_EQ(list.Batches().size(), 3u);
    // Photo and plain are 2 quads, so 12 indices; two letters and the rounded image are 3, so 18;
    // the last photo is 6.
    const std::vector<std::pair<std::uint32_t, int>> expected{{kPhotoTexture, 12}, {kAtlasTexture, 18}, {kPhotoTexture, 6}};
    int first = 0;
    for (std::size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(list.Batches()[i].texture, expected[i].first) << i;
        EXPECT_EQ(list.Batches()[i].indexCount, expected[i].second) << i;
        // The batches follow one another in the index buffer without gaps: they start at 0, 12 and
        // 30.
        EXPECT_EQ(list.Batches()[i].firstIndex, first) << i;
        first += expected[i].second;
    }
    // Both images ask for the sprite by themselves; the plain and rounded ones do not add to this
    // count.
    EXPECT_EQ(pictures.spriteAsks["Photo"], 2);
}

// The limit of 28 binds rounded rectangles only: the circle and the knob get half their shorter
// side, 30, though that is more. A side of zero gives a radius of zero.
TEST(UiDrawListCorners, RoundedCornersFollowTheShorterSideUpToALimit) {
    EXPECT_FLOAT_EQ(UiDrawList::CornerRadius({200, 100}, "Rounded"), 20.0f);
    EXPECT_FLOAT_EQ(UiDrawList::CornerRadius({1000, 800}, "Rounded"), 28.0f);
    EXPECT_FLOAT_EQ(UiDrawList::CornerRadius({80, 60}, "circle"), 30.0f);
    EXPECT_FLOAT_EQ(UiDrawList::CornerRadius({80, 60}, "SliderKnob"), 30.0f);
    EXPECT_FLOAT_EQ(UiDrawList::CornerRadius({0, 60}, "Rounded"), 0.0f);
}


// ---- Pixel density

// The glyphs from a real atlas made for the screen's density, as the renderer has them.
class AtlasPictures : public UiResources {
public:
    Picture Sprite(const std::string&) override { return {}; }
    std::optional<GlyphPicture> Glyph(const Font& font, char32_t codepoint, int pixelSize) override {
        const AtlasGlyph* glyph = atlas.Find(font, codepoint, pixelSize);
        // A glyph the atlas cannot supply is passed on as none and is not noted, so `bitmaps` has
        // an entry only for glyphs that were found. The test asserts its size before comparing by
        // index.
        if (!glyph) return std::nullopt;
        bitmaps.push_back(glyph->size);
        return GlyphPicture{kAtlasTexture, glyph->size, glyph->offset, glyph->uvMin, glyph->uvMax, pixelSize};
    }
    GlyphAtlas atlas;
    std::vector<glm::ivec2> bitmaps;
};

// A label drawn in a 540 x 960 window whose screen has `density` drawable pixels per window unit.
struct DrawnText {
    int atlasSide = 0;
    std::vector<glm::ivec2> bitmaps;    // glyph bitmaps, drawable pixels
    std::vector<glm::vec2> quadSizes;   // glyph quads on the screen, window units
    std::vector<PlacedGlyph> layout;    // the label's layout, canvas units
};

DrawnText DrawInWindow(float density) {
    // The screen is given in drawable pixels, so density 2 means 1080 x 1920 for the same 540 x
    // 960 window. It has to stay in place until the list is built, as layout, atlas and list all
    // depend on it.
    testing_support::ScopedScreen screen{static_cast<int>(540 * density), static_cast<int>(960 * density), density};
    RegisterUiComponents();
    World world;
    testing_support::SetUpTestWorld(world);
    SceneObject* canvasObject = CreateUiObject(world, "Canvas");
    // The canvas is laid out first, so the text's rectangle and then its label are worked out
    // against the right scale.
    canvasObject->AddComponent<Canvas>()->UpdateLayout();
    SceneObject* text = CreateUiObject(world, "Text", &canvasObject->GetTransform());
    static_cast<RectTransform&>(text->GetTransform()).sizeDelta = {900, 200};
    static_cast<RectTransform&>(text->GetTransform()).ForceUpdate();
    auto* label = text->AddComponent<TextLabel>();
    label->fontSize = 60;
    label->SetText("Crisp");

    AtlasPictures pictures;
    // The density must be set before Build(), because the glyphs are fetched from the atlas during
    // it.
    pictures.atlas.SetDensity(Screen::DpiScale());
    UiDrawList list;
    list.Build(world, pictures);
    DrawnText drawn;
    drawn.atlasSide = pictures.atlas.Size();
    drawn.bitmaps = pictures.bitmaps;
    // The layout is copied out, since the label is gone with its world when this function returns.
    drawn.layout = label->Layout().glyphs;
    for (int i = 0; i < list.QuadCount(); ++i) {
        const UiVertex* quad = &list.Vertices()[static_cast<std::size_t>(i) * 4];
        // Quad positions are in drawable pixels. Dividing by the density makes both screens
        // comparable: 40 pixels at density 2 and 20 at density 1 are both 20 window units.
        drawn.quadSizes.push_back(glm::vec2(quad[2].position - quad[0].position) / density);
    }
    return drawn;
}

TEST(UiDrawListDensity, TextIsRasterisedAtTheScreensDensityAndKeepsItsSizeInWindowUnits) {
    const DrawnText single = DrawInWindow(1.0f);
    const DrawnText dense = DrawInWindow(2.0f);
    EXPECT_EQ(single.atlasSide, 1024);
    EXPECT_EQ(dense.atlasSide, 2048);

    ASSERT_EQ(single.layout.size(), 5u);
    ASSERT_EQ(dense.layout.size(), single.layout.size());
    // These compare exactly, without a tolerance: line breaks and glyph positions must not shift
    // when a window moves to a denser screen.
    for (std::size_t i = 0; i < single.layout.size(); ++i) {
        EXPECT_EQ(dense.layout[i].size, single.layout[i].size) << "the layout does not know the screen";
        EXPECT_EQ(dense.layout[i].origin, single.layout[i].origin) << i;
    }
    ASSERT_EQ(single.bitmaps.size(), 5u);
    ASSERT_EQ(dense.bitmaps.size(), 5u);
    ASSERT_EQ(dense.quadSizes.size(), 5u);
    for (std::size_t i = 0; i < single.bitmaps.size(); ++i) {
        // Twice the pixels each way (give or take the rounding of a glyph's edges)...
        EXPECT_NEAR(dense.bitmaps[i].x, 2 * single.bitmaps[i].x, 2) << i;
        EXPECT_NEAR(dense.bitmaps[i].y, 2 * single.bitmaps[i].y, 2) << i;
        // The margin of 10 asks for clearly more rows, not a pixel gained by rounding: a bitmap 22
        // high must become more than 32.
        EXPECT_GT(dense.bitmaps[i].y, single.bitmaps[i].y + 10) << i;
        // ...on the same size in window units.
        EXPECT_NEAR(dense.quadSizes[i].x, single.quadSizes[i].x, 1.0f) << i;
        EXPECT_NEAR(dense.quadSizes[i].y, single.quadSizes[i].y, 1.0f) << i;
    }
}

}  // namespace
