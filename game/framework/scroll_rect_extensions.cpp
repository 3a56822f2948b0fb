/*
 * Works out scroll positions by bringing rectangles into one common space, that of the view.
 * TransformBoundsTo supplies the boxes, NormalizeScrollDistance turns a distance into a share of
 * the hidden length, and ScrollToCenter combines the two. The snap helper works from local
 * positions alone.
 */
#include "game/framework/scroll_rect_extensions.hpp"

#include <algorithm>
#include <cmath>

namespace Halvane::Scripts::Helpers {

engine::Bounds ScrollRectExtensions::TransformBoundsTo(engine::RectTransform* source, const engine::Transform& target) {
    if (!source) return {};
    // This buffer is static and overwritten by each call, so calls must not overlap on different
    // threads.
    corners = source->WorldCorners();
    glm::vec3 min = target.InverseTransformPoint(corners[0]);
    glm::vec3 max = min;
    for (const glm::vec3& corner : corners) {
        const glm::vec3 local = target.InverseTransformPoint(corner);
        min = glm::min(min, local);
        max = glm::max(max, local);
    }
    return engine::Bounds::FromMinMax(min, max);
}

float ScrollRectExtensions::NormalizeScrollDistance(engine::ScrollRect& scrollRect, int axis, float distance) {
    if (axis < 0 || axis > 2) return 0.0f;
    engine::RectTransform* view = scrollRect.ViewRect();
    if (!view) return 0.0f;
    const engine::UiRect local = view->LocalRect();
    const glm::vec3 viewSize{local.size, 0.0f};
    const engine::Bounds content = TransformBoundsTo(scrollRect.content.Get(), view->GetTransform());
    const float hidden = content.Size()[axis] - viewSize[axis];
    // Content no larger than the view does not scroll on that axis: no distance moves it.
    if (!(hidden > 1e-4f)) return 0.0f;
    // With content 1000 wide in a view of 400, 600 is hidden, so a distance of 150 gives 0.25.
    return distance / hidden;
}

void ScrollRectExtensions::ScrollToCenter(engine::ScrollRect& scrollRect, engine::RectTransform* target) {
    engine::RectTransform* view = scrollRect.ViewRect();
    if (!view || !target) return;
    const float viewCentre = view->LocalRect().Center().x;
    const float targetCentre = TransformBoundsTo(target, view->GetTransform()).center.x;
    // A target right of the middle gives a negative n, so subtracting it raises the position: view
    // centre 0, target centre 150 and 600 hidden give -0.25, and 0.5 becomes 0.75.
    const float n = NormalizeScrollDistance(scrollRect, 0, viewCentre - targetCentre);
    const float x = std::clamp(scrollRect.NormalizedPosition().x - n, 0.0f, 1.0f);
    scrollRect.SetHorizontalNormalizedPosition(x);
}

glm::vec2 ScrollRectExtensions::GetSnapToPositionToBringChildIntoView(engine::ScrollRect& scrollRect,
                                                                      const engine::RectTransform& child) {
    // Must come before the reads below, which could otherwise see positions from before pending
    // layout changes.
    engine::RectTransform::UpdateAll(scrollRect.GetWorld());
    const glm::vec3 own = scrollRect.GetTransform().LocalPosition();
    const glm::vec3 childAt = child.GetTransform().LocalPosition();
    return {0.0f - (own.x + childAt.x), 0.0f - (own.y + childAt.y)};
}

}  // namespace Halvane::Scripts::Helpers
