/*
 * Turns anchors, pivot, position and size into a rectangle and a local position, and redoes that
 * only when an input has changed. Setters and queries go through EnsureLayout, which settles the
 * ancestors and then this element; the per-frame pass does the same for the world's listed
 * rectangles. NeedsLayout compares the present state with what ApplyLayout recorded last time, so
 * whatever a layout reads has to be recorded there as well. ApplyLayout and ParentLocalRect trust
 * the parent's stored rectangle, which is why parents come first.
 */
#include "engine/ui/rect_transform.hpp"

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "engine/core/world.hpp"
#include "engine/platform/screen.hpp"
#include "engine/ui/canvas.hpp"

namespace engine {

void RectTransform::SetAnchors(glm::vec2 min, glm::vec2 max) {
    anchorMin = min;
    anchorMax = max;
    ForceUpdate();
}

void RectTransform::SetPivot(glm::vec2 value) {
    pivot = value;
    ForceUpdate();
}

void RectTransform::SetAnchoredPosition(glm::vec2 value) {
    EnsureLayout();  // a pending move through the transform must not overwrite this value later
    anchoredPosition = value;
    ForceUpdate();
}

void RectTransform::SetSizeDelta(glm::vec2 value) {
    sizeDelta = value;
    ForceUpdate();
}

void RectTransform::SetSize(glm::vec2 size) {
    // Brings the parent up to date first, since ParentLocalRect reads its stored rectangle.
    EnsureLayout();
    const UiRect parent = ParentLocalRect();
    // With anchors 0 to 1 in a parent 300 wide, a width of 200 gives a sizeDelta of -100.
    sizeDelta = size - (anchorMax - anchorMin) * parent.size;
    ForceUpdate();
}

UiRect RectTransform::Rect() {
    EnsureLayout();
    return _rect;
}

UiRect RectTransform::LocalRect() {
    EnsureLayout();
    // A 100 by 40 element with a centred pivot starts at (-50, -20).
    return {-pivot * _rect.size, _rect.size};
}

glm::vec2 RectTransform::Size() {
    EnsureLayout();
    return _rect.size;
}

std::array<glm::vec3, 4> RectTransform::WorldCorners() {
    const UiRect local = LocalRect();
    const glm::vec2 lo = local.min;
    const glm::vec2 hi = local.Max();
    return {TransformPoint({lo.x, lo.y, 0.0f}), TransformPoint({lo.x, hi.y, 0.0f}),
            TransformPoint({hi.x, hi.y, 0.0f}), TransformPoint({hi.x, lo.y, 0.0f})};
}

// For a turned element this box is larger than the element itself, so Contains tests in local
// space instead.
UiRect RectTransform::ScreenRect() {
    const auto corners = WorldCorners();
    glm::vec2 lo(corners[0]), hi(corners[0]);
    for (const glm::vec3& c : corners) {
        lo = glm::min(lo, glm::vec2(c));
        hi = glm::max(hi, glm::vec2(c));
    }
    return {lo, hi - lo};
}

bool RectTransform::ScreenPointToLocalPoint(glm::vec2 screenPoint, glm::vec2& localPoint) {
    EnsureLayout();
    // Cast along +z from the screen point onto the element's plane, so tilted elements work too.
    const glm::mat4& toWorld = LocalToWorldMatrix();
    const glm::vec3 origin(toWorld[3]);
    const glm::vec3 normal = glm::cross(glm::vec3(toWorld[0]), glm::vec3(toWorld[1]));
    const float length = glm::length(normal);
    // The limit is scaled by the normal's length, so the element's scale does not affect what
    // counts as edge-on. A zero x or y scale gives length 0 and leaves here, before the division
    // and the inverse.
    if (length <= 0.0f || std::abs(normal.z) < 1e-6f * length) return false;
    const glm::vec3 from(screenPoint, 0.0f);
    // Solves dot(from + t * z - origin, normal) = 0 for t, the distance along z to the plane.
    const float t = glm::dot(origin - from, normal) / normal.z;
    const glm::vec3 hit = from + glm::vec3(0.0f, 0.0f, t);
    localPoint = glm::vec2(glm::inverse(toWorld) * glm::vec4(hit, 1.0f));
    return true;
}

bool RectTransform::Contains(glm::vec2 screenPoint) {
    glm::vec2 local;
    return ScreenPointToLocalPoint(screenPoint, local) && LocalRect().Contains(local);
}

namespace {
// A world's rectangles active in the hierarchy, and how many element layouts it has run.
struct WorldRectangles {
    std::vector<RectTransform*> rects;
    std::uint64_t pass = 0;
    std::uint64_t layouts = 0;
};
// The address is what identifies the state; the value is not read.
const int kWorldRectanglesKey = 0;

WorldRectangles& RectanglesOf(const World& world) {
    return const_cast<World&>(world).StateFor<WorldRectangles>(&kWorldRectanglesKey);
}

glm::ivec2 ScreenSize() { return {Screen::Width(), Screen::Height()}; }
UiRect ScreenRectangle() {
    return {{0.0f, 0.0f}, {static_cast<float>(Screen::Width()), static_cast<float>(Screen::Height())}};
}
}  // namespace

void RectTransform::OnJoinedScene() {
    if (Object()->ActiveInHierarchy()) List();
}

void RectTransform::OnLeftScene() { Unlist(); }

void RectTransform::OnActiveInHierarchy(bool active) {
    if (active) List();
    else Unlist();
}

void RectTransform::List() {
    if (_listSlot != kUnlisted) return;
    std::vector<RectTransform*>& rects = RectanglesOf(GetWorld()).rects;
    _listSlot = rects.size();
    rects.push_back(this);
}

void RectTransform::Unlist() {
    if (_listSlot == kUnlisted) return;
    std::vector<RectTransform*>& rects = RectanglesOf(GetWorld()).rects;
    // The last entry fills the gap and takes over its slot number, so removal needs no search:
    // taking out slot 1 of 4 moves slot 3 to 1. The list therefore has no parent-first order, and
    // the layout pass has to climb to the ancestors itself.
    if (_listSlot < rects.size() && rects[_listSlot] == this) {
        rects[_listSlot] = rects.back();
        rects[_listSlot]->_listSlot = _listSlot;
        rects.pop_back();
    }
    _listSlot = kUnlisted;
}

void RectTransform::ForceUpdate() {
    EnsureLayout();
    RefreshBelow(*this);
}

void RectTransform::UpdateAll(const World& world) {
    WorldRectangles& live = RectanglesOf(world);
    // Counting starts at 1, so a new element, whose _pass is 0, is not mistaken for one already
    // seen.
    const std::uint64_t pass = ++live.pass;
    const glm::ivec2 screen = ScreenSize();
    // By index: a layout may move a rectangle, never add or remove one.
    for (std::size_t i = 0; i < live.rects.size(); ++i) live.rects[i]->EnsureLayoutInPass(pass, screen);
}

std::uint64_t RectTransform::LayoutCount(const World& world) { return RectanglesOf(world).layouts; }

void RectTransform::MarkBranchChanged(Transform& branch) {
    if (branch.IsRectangle()) static_cast<RectTransform&>(branch)._changed = true;
    for (Transform* child : branch.Children()) MarkBranchChanged(*child);
}

void RectTransform::RefreshBelow(Transform& transform) {
    // Rectangles below plain transforms still follow their own parents.
    for (Transform* child : transform.Children()) {
        if (child->IsRectangle()) {
            auto* rect = static_cast<RectTransform*>(child);
            // A parent's new size shows up in its children's NeedsLayout, so a change spreads down
            // as the walk descends.
            if (rect->NeedsLayout()) rect->ApplyLayout();
        }
        RefreshBelow(*child);
    }
}

void RectTransform::EnsureLayout() {
    // From the top: each element needs its parent's rectangle.
    if (RectTransform* parent = ParentRectTransform()) parent->EnsureLayout();
    if (NeedsLayout()) ApplyLayout();
}

void RectTransform::EnsureLayoutInPass(std::uint64_t pass, glm::ivec2 screen) {
    // Siblings share their ancestors, and this stops the climb at the first one already handled in
    // this pass.
    if (_pass == pass) return;
    _pass = pass;
    if (RectTransform* parent = ParentRectTransform()) parent->EnsureLayoutInPass(pass, screen);
    if (NeedsLayout(screen)) ApplyLayout();
}

RectTransform* RectTransform::ParentRectTransform() const {
    // Skips plain transforms to find what must be laid out first; ParentLocalRect looks at the
    // direct parent only.
    for (Transform* t = Parent(); t; t = t->Parent())
        if (t->IsRectangle()) return static_cast<RectTransform*>(t);
    return nullptr;
}

UiRect RectTransform::ParentLocalRect() const {
    const Transform* parent = Parent();
    if (!parent) return ScreenRectangle();
    if (parent->IsRectangle()) {
        const auto* rect = static_cast<const RectTransform*>(parent);
        // Moves the parent's rectangle into its own space, where its pivot is the origin. Nothing
        // is laid out here, so callers must have settled the parent.
        return {-rect->pivot * rect->_rect.size, rect->_rect.size};
    }
    return {};
}

RectTransform::LayoutInputs RectTransform::CurrentInputs(glm::ivec2 screen) const {
    LayoutInputs in{anchorMin, anchorMax, pivot, anchoredPosition, sizeDelta, Parent(), ParentLocalRect(), screen};
    if (_rootCanvas)
        if (const Canvas* canvas = _canvas.Get()) {
            in.canvasReference = canvas->referenceResolution;
            in.canvasMatch = canvas->matchWidthOrHeight;
        }
    return in;
}

bool RectTransform::NeedsLayout() const { return NeedsLayout(ScreenSize()); }

bool RectTransform::NeedsLayout(glm::ivec2 screen) const {
    // Checked for every rectangle twice a frame: the cheap and likely answers first.
    if (!_applied || _changed) return true;
    const glm::vec3 local = LocalPosition();
    if (local.x != _appliedLocal.x || local.y != _appliedLocal.y) return true;  // moved through the transform
    const LayoutInputs& was = _inputs;
    if (anchoredPosition != was.anchoredPosition || sizeDelta != was.sizeDelta || anchorMin != was.anchorMin ||
        anchorMax != was.anchorMax || pivot != was.pivot || Parent() != was.parent || screen != was.screen)
        return true;
    if (const Transform* parent = Parent(); parent && parent->IsRectangle()) {
        const auto& above = static_cast<const RectTransform&>(*parent);
        // Compares size and pivot offset but not the parent's position: moving a parent carries
        // its children along without a new layout.
        if (above._rect.size != was.parentRect.size || -above.pivot * above._rect.size != was.parentRect.min)
            return true;
    }
    if (_rootCanvas) {
        const Canvas* canvas = _canvas.Get();
        if (!canvas || canvas->referenceResolution != was.canvasReference || canvas->matchWidthOrHeight != was.canvasMatch)
            return true;
    }
    return false;
}

void RectTransform::ApplyLayout() {
    const glm::vec3 local = LocalPosition();
    Canvas* canvas = Object() ? Object()->GetComponent<Canvas>() : nullptr;
    const bool rootCanvas = canvas && canvas->IsRootCanvas();
    if (rootCanvas) {
        // Runs before the fields are read below, so values it changes count in this layout.
        canvas->DriveRect(*this);
    } else if (_applied && (local.x != _appliedLocal.x || local.y != _appliedLocal.y)) {
        // Moved through the transform since the last layout: the pivot stays where it was put.
        const UiRect parent = ParentLocalRect();
        // In a parent 200 wide with everything centred, the anchor point is x 0, so a move to
        // local x 30 becomes an anchoredPosition.x of 30.
        const glm::vec2 anchorPoint =
            parent.min + parent.size * (anchorMin + (anchorMax - anchorMin) * pivot);
        anchoredPosition = glm::vec2(local) - anchorPoint;
    }
    const UiRect parent = rootCanvas ? ScreenRectangle() : ParentLocalRect();
    const glm::vec2 anchorLow = parent.min + parent.size * anchorMin;
    const glm::vec2 anchorHigh = parent.min + parent.size * anchorMax;
    // For a parent 400 wide with a centred pivot, anchors 0 to 1, sizeDelta -20 and pivot 0.5, the
    // width is 380, the pivot lands at 0 and the rectangle starts at -190.
    const glm::vec2 size = (anchorMax - anchorMin) * parent.size + sizeDelta;
    const glm::vec2 pivotPlace = anchorLow + (anchorHigh - anchorLow) * pivot + anchoredPosition;
    _rect = {pivotPlace - pivot * size, size};
    if (pivotPlace.x != local.x || pivotPlace.y != local.y) SetLocalPosition({pivotPlace, local.z});
    // NeedsLayout takes a local x or y that differs from this as a move made from outside.
    _appliedLocal = pivotPlace;
    _applied = true;
    _changed = false;
    _canvas = canvas;
    _rootCanvas = rootCanvas;
    // Taken after _canvas and _rootCanvas are stored, because CurrentInputs reads them, and after
    // anchoredPosition may have been rewritten. Recorded earlier, the inputs could differ at the
    // next check and force another layout.
    _inputs = CurrentInputs(ScreenSize());
    if (Object()) ++RectanglesOf(GetWorld()).layouts;
}

SceneObject* CreateUiObject(World& world, std::string name, Transform* parent) {
    SceneObject* object = world.CreateTemplateObject(std::move(name));
    // The transform is swapped while the object is still a template, so it is already a
    // RectTransform when promoted.
    world.ReplaceTransform(*object, std::make_unique<RectTransform>());
    world.PromoteTemplates({object});
    if (parent) object->GetTransform().SetParent(parent, false);
    // Comes after parenting, so the rectangle is worked out against the final parent before the
    // caller gets the object.
    static_cast<RectTransform&>(object->GetTransform()).ForceUpdate();
    return object;
}

}  // namespace engine
