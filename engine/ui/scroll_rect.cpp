/*
 * Measures the content in the viewport's local space, moves it by offsets given in that space, and
 * derives the scroll fraction from where it ends up. Drags, calls and the per-frame update share
 * one order: move, measure again, then store the reading in both normalizedPosition and _applied.
 * Since the two match after each pass, a later difference means that other code wrote
 * normalizedPosition, and UpdateScroll answers it with a ScrollTo. A drag works from the pointer
 * position kept by the press or the drag before it.
 */
#include "engine/ui/scroll_rect.hpp"

#include <algorithm>

#include "engine/ui/rect_transform.hpp"

namespace engine {

namespace {
constexpr float kEpsilon = 1e-4f;
}

RectTransform* ScrollRect::ViewRect() const {
    if (RectTransform* view = viewport.Get()) return view;
    return GetRectTransform();
}

UiRect ScrollRect::ContentBoundsInView() {
    RectTransform* view = ViewRect();
    RectTransform* moving = content.Get();
    if (!view || !moving) return {};
    const auto corners = moving->WorldCorners();
    glm::vec2 lo(0.0f), hi(0.0f);
    for (std::size_t i = 0; i < corners.size(); ++i) {
        const glm::vec2 p(view->InverseTransformPoint(corners[i]));
        // The first corner seeds both bounds; growing them from zero would force the view's origin
        // into the box.
        lo = i == 0 ? p : glm::min(lo, p);
        hi = i == 0 ? p : glm::max(hi, p);
    }
    return {lo, hi - lo};
}

glm::vec2 ScrollRect::ReadNormalized(const UiRect& c, const UiRect& v) const {
    const glm::vec2 hidden = c.size - v.size;
    glm::vec2 position;
    // Content 300 high in a view 100 high hides 200; with the view's bottom at 0 and the content's
    // at -150, y reads 150 / 200 = 0.75. An axis that fits skips the division and reports its
    // resting edge, left or top.
    position.x = hidden.x > kEpsilon ? (v.min.x - c.min.x) / hidden.x : 0.0f;
    position.y = hidden.y > kEpsilon ? (v.min.y - c.min.y) / hidden.y : 1.0f;
    return glm::clamp(position, glm::vec2(0.0f), glm::vec2(1.0f));
}

glm::vec2 ScrollRect::ClampOffset(const UiRect& c, const UiRect& v) const {
    glm::vec2 offset(0.0f);
    const bool axisOn[2] = {horizontal, vertical};
    for (int axis = 0; axis < 2; ++axis) {
        if (!axisOn[axis]) continue;
        if (c.size[axis] <= v.size[axis] + kEpsilon) {
            // Too small to scroll: rest against the left edge, or the top one.
            offset[axis] = axis == 0 ? v.min.x - c.min.x : v.Max().y - c.Max().y;
        } else if (c.min[axis] > v.min[axis]) {
            // Content larger than the view can leave a gap on one side at most, so one correction
            // per axis is enough. With a view from 0 to 100 and content from 20 to 320, the offset
            // is -20.
            offset[axis] = v.min[axis] - c.min[axis];
        } else if (c.Max()[axis] < v.Max()[axis]) {
            offset[axis] = v.Max()[axis] - c.Max()[axis];
        }
    }
    return offset;
}

void ScrollRect::MoveContent(glm::vec2 offsetInView) {
    RectTransform* view = ViewRect();
    RectTransform* moving = content.Get();
    if (!view || !moving || offsetInView == glm::vec2(0.0f)) return;
    moving->ForceUpdate();
    // The w of 0 makes this a direction: rotation and scale apply to it, translation does not.
    const glm::vec4 world = view->LocalToWorldMatrix() * glm::vec4(offsetInView, 0.0f, 0.0f);
    glm::vec4 inParent = world;
    if (Transform* parent = moving->Parent()) inParent = parent->WorldToLocalMatrix() * world;
    moving->SetAnchoredPosition(moving->anchoredPosition + glm::vec2(inParent));
}

void ScrollRect::ScrollTo(glm::vec2 position, bool notify) {
    RectTransform* view = ViewRect();
    if (!view || !content) return;
    position = glm::clamp(position, glm::vec2(0.0f), glm::vec2(1.0f));
    const UiRect v = view->LocalRect();
    const UiRect c = ContentBoundsInView();
    const glm::vec2 hidden = c.size - v.size;
    glm::vec2 offset(0.0f);
    // The bracket is where the content's low edge must go. With the view at 0, 200 hidden and
    // position 0.75 that is -150, so content now at -50 moves by -100. The horizontal and vertical
    // switches are not consulted, so calls can scroll an axis that drags cannot.
    for (int axis = 0; axis < 2; ++axis)
        if (hidden[axis] > kEpsilon) offset[axis] = (v.min[axis] - position[axis] * hidden[axis]) - c.min[axis];
    MoveContent(offset);
    const glm::vec2 before = _applied;
    normalizedPosition = _applied = ReadNormalized(ContentBoundsInView(), v);
    if (notify && _applied != before) onValueChanged.Invoke(_applied);
}

glm::vec2 ScrollRect::NormalizedPosition() {
    RectTransform* view = ViewRect();
    if (!view || !content) return normalizedPosition;
    return ReadNormalized(ContentBoundsInView(), view->LocalRect());
}

void ScrollRect::SetNormalizedPosition(glm::vec2 position) { ScrollTo(position, true); }
void ScrollRect::SetHorizontalNormalizedPosition(float x) { ScrollTo({x, NormalizedPosition().y}, true); }
void ScrollRect::SetVerticalNormalizedPosition(float y) { ScrollTo({NormalizedPosition().x, y}, true); }

void ScrollRect::UpdateScroll() {
    RectTransform* view = ViewRect();
    if (!view || !content) return;
    // This must come before the clamp and the reading below, which would overwrite the requested
    // position.
    if (normalizedPosition != _applied) ScrollTo(normalizedPosition, true);  // the field was written
    const UiRect v = view->LocalRect();
    // Catches content that other code moved or resized; this correction does not invoke
    // onValueChanged.
    MoveContent(ClampOffset(ContentBoundsInView(), v));
    normalizedPosition = _applied = ReadNormalized(ContentBoundsInView(), v);
}

void ScrollRect::Start() {
    ScrollTo(normalizedPosition, false);
    UpdateScroll();
}

void ScrollRect::LateUpdate() { UpdateScroll(); }

void ScrollRect::OnUiPointerDown(const PointerEvent& event) {
    RectTransform* view = ViewRect();
    if (view) view->ScreenPointToLocalPoint(event.position, _lastPointerLocal);
}

void ScrollRect::OnUiDrag(const PointerEvent& event) {
    RectTransform* view = ViewRect();
    glm::vec2 local;
    if (!view || !view->ScreenPointToLocalPoint(event.position, local)) return;
    glm::vec2 delta = local - _lastPointerLocal;
    // Stored even when the clamp holds the content still, so it follows again as soon as the
    // finger turns back.
    _lastPointerLocal = local;
    if (!horizontal) delta.x = 0.0f;
    if (!vertical) delta.y = 0.0f;
    MoveContent(delta);
    const UiRect v = view->LocalRect();
    MoveContent(ClampOffset(ContentBoundsInView(), v));
    const glm::vec2 before = _applied;
    normalizedPosition = _applied = ReadNormalized(ContentBoundsInView(), v);
    if (_applied != before) onValueChanged.Invoke(_applied);
}

}  // namespace engine
