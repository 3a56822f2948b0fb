// RectTransform: the transform of a user-interface element, a rectangle laid
// out inside its parent's rectangle by anchors, a pivot, an anchored position
// and a size delta. Scene files name it "RectTransform"; the loader puts it in
// place of the object's plain transform.
//
// How the layout maps onto the transform:
//   - The anchors are fractions (0..1) of the parent's rectangle. The element's
//     size is (anchorMax - anchorMin) * parent size + sizeDelta.
//   - anchoredPosition is where the pivot sits, measured from the anchor point
//     (the anchors' corners blended by the pivot). Units are the parent's
//     local units (canvas units inside a canvas).
//   - The layout writes the pivot's place into the transform's local x and y,
//     in the parent's local space whose origin is the parent's pivot. So the
//     world position of an element is its pivot. Local z, rotation and scale
//     are the transform's own and are kept; rotation and scale turn and grow
//     the rectangle about its pivot.
//   - A root canvas maps canvas units to screen pixels, so the world space of
//     everything under it is the screen: pixels, origin at the bottom-left.
//   - Moving the transform another way (SetLocalPosition, SetPosition, a
//     re-parent that keeps the world pose) is honoured: the next layout turns
//     the new pivot place into anchoredPosition. Before the first layout the
//     anchored position wins, so a "position" written for a UI object in a
//     scene file only sets its z.
//   - A root without a canvas lays out inside the screen's pixel rectangle;
//     an element under a plain transform lays out in an empty rectangle at
//     that transform's origin.
//
// An element is laid out again only when something it is laid out from has
// changed since its last layout: its fields (through the setters or written
// directly), its place in the transform (a move, a re-parent), its parent's
// rectangle, the screen's size or the canvas driving it. Each world keeps its
// rectangles active in the hierarchy in a list; at the start of each frame
// (before pointer events are routed) and after LateUpdate (before drawing) the
// elements of that list that changed are laid out, parents first. Hidden
// screens cost nothing a frame: an element is listed when it becomes active and
// laid out at the next pass. The queries below bring their own element up to
// date whether it is active or not, and ForceUpdate a whole branch.
#pragma once

#include <array>
#include <string>

#include <glm/glm.hpp>

#include "engine/core/ref.hpp"
#include "engine/core/transform.hpp"
#include "engine/ui/ui_rect.hpp"

namespace engine {

class Canvas;

class RectTransform : public Transform {
public:
    RectTransform() { _rectangle = true; }

    glm::vec2 anchorMin{0.5f};          // lower-left anchor, fractions of the parent's rectangle
    glm::vec2 anchorMax{0.5f};          // upper-right anchor, fractions of the parent's rectangle
    glm::vec2 pivot{0.5f};              // the point the element turns and scales about, fractions of its own size
    glm::vec2 anchoredPosition{0.0f};   // pivot relative to the anchor point, parent units
    glm::vec2 sizeDelta{100.0f};        // size beyond the anchors' span, parent units

    // Setters that lay the element (and its children) out at once.
    void SetAnchors(glm::vec2 min, glm::vec2 max);
    void SetPivot(glm::vec2 value);
    void SetAnchoredPosition(glm::vec2 value);
    void SetSizeDelta(glm::vec2 value);
    // Sets sizeDelta so the element gets this size (parent units) with its current anchors.
    void SetSize(glm::vec2 size);

    // The element's rectangle in its parent's local space (parent units).
    UiRect Rect();
    // The element's rectangle in its own local space: the pivot is the origin.
    UiRect LocalRect();
    // Width and height in the element's own units.
    glm::vec2 Size();
    // The four corners in world space (pixels under a canvas): bottom-left, top-left, top-right, bottom-right.
    std::array<glm::vec3, 4> WorldCorners();
    // The screen area the element covers, in pixels (the bounding box of its corners).
    UiRect ScreenRect();

    // Lays out this element, its ancestors first and its whole branch after (each element
    // only when something it is laid out from changed).
    void ForceUpdate();
    // Lays out every rectangle of a world active in the hierarchy that changed since its last
    // layout. An inactive one is left as it is until it becomes active (the next pass lays it
    // out) or a query above asks for it.
    static void UpdateAll(const World& world);
    // Makes every rectangle of a branch lay itself out again at the next chance (a canvas
    // came or went above them).
    static void MarkBranchChanged(Transform& branch);
    // How many element layouts this world has run: a frame where nothing changed adds none.
    static std::uint64_t LayoutCount(const World& world);

    // The point of the element's plane under a screen point (pixels), in its local space
    // (pivot at the origin); false when the plane is seen edge-on.
    bool ScreenPointToLocalPoint(glm::vec2 screenPoint, glm::vec2& localPoint);
    // Whether a screen point (pixels) falls inside the element's rectangle.
    bool Contains(glm::vec2 screenPoint);

    // The nearest RectTransform above this one, or null.
    RectTransform* ParentRectTransform() const;

    template <class B> static void Reflect(B& t) {
        t.Field("anchorMin", &RectTransform::anchorMin);
        t.Field("anchorMax", &RectTransform::anchorMax);
        t.Field("pivot", &RectTransform::pivot);
        t.Field("anchoredPosition", &RectTransform::anchoredPosition);
        t.Field("sizeDelta", &RectTransform::sizeDelta);
    }

private:
    friend class Canvas;
    // Everything a layout is worked out from besides the local position.
    struct LayoutInputs {
        glm::vec2 anchorMin{0.0f}, anchorMax{0.0f}, pivot{0.0f}, anchoredPosition{0.0f}, sizeDelta{0.0f};
        const Transform* parent = nullptr;
        UiRect parentRect;               // the parent's rectangle in its own space (the screen for a root)
        glm::ivec2 screen{0};
        glm::vec2 canvasReference{0.0f}; // the driving root canvas's reference resolution and match
        float canvasMatch = 0.0f;
    };

    void OnJoinedScene() override;
    void OnLeftScene() override;
    void OnActiveInHierarchy(bool active) override;
    // Joins or leaves the world's list of rectangles active in the hierarchy (each at most once).
    void List();
    void Unlist();
    LayoutInputs CurrentInputs(glm::ivec2 screen) const;
    // True when the last layout no longer holds on a screen of this size (pixels).
    bool NeedsLayout(glm::ivec2 screen) const;
    bool NeedsLayout() const;
    // Lays out this element alone, assuming its parent is up to date.
    void ApplyLayout();
    // Lays out the rectangles below a transform that need it, parents before children.
    static void RefreshBelow(Transform& transform);
    // Ancestors, then this element, each when it needs it.
    void EnsureLayout();
    // The same, once per pass of the world's layout.
    void EnsureLayoutInPass(std::uint64_t pass, glm::ivec2 screen);
    UiRect ParentLocalRect() const;

    UiRect _rect;                  // last layout, in the parent's space
    glm::vec2 _appliedLocal{0.0f}; // local x, y the last layout wrote
    bool _applied = false;
    bool _changed = true;          // laid out again at the next chance whatever the inputs say
    LayoutInputs _inputs;          // what the last layout was worked out from
    Ref<Canvas> _canvas;           // the canvas on this object at the last layout
    bool _rootCanvas = false;      // ... and whether it was a root canvas then
    std::uint64_t _pass = 0;       // the world's layout pass that last saw this element
    static constexpr std::size_t kUnlisted = static_cast<std::size_t>(-1);
    std::size_t _listSlot = kUnlisted;  // place in the world's list of active rectangles
};

// Creates a live, active object with a RectTransform, under `parent` when given.
SceneObject* CreateUiObject(World& world, std::string name, Transform* parent = nullptr);

}  // namespace engine
