/*
 * Fits canvases to the screen, gathers the graphics below them and puts the root canvases in
 * order. DriveRect sizes a canvas rectangle in reference units and scales it up to cover the
 * screen. Layout itself is left to RectTransform; Awake and OnDestroy mark the branch as changed,
 * and LateUpdate brings the world's rectangles up to date. The gathered graphics are cached until
 * the world's structure version changes.
 */
#include "engine/ui/canvas.hpp"

#include <algorithm>
#include <cmath>

#include "engine/core/log.hpp"
#include "engine/core/world.hpp"
#include "engine/platform/screen.hpp"
#include "engine/ui/graphic.hpp"
#include "engine/ui/rect_transform.hpp"

namespace engine {

float Canvas::ScaleFactorFor(glm::vec2 screenSize, glm::vec2 referenceResolution, float match) {
    if (referenceResolution.x <= 0.0f || referenceResolution.y <= 0.0f || screenSize.x <= 0.0f || screenSize.y <= 0.0f)
        return 1.0f;
    const float t = std::clamp(match, 0.0f, 1.0f);
    const float logWidth = std::log2(screenSize.x / referenceResolution.x);
    const float logHeight = std::log2(screenSize.y / referenceResolution.y);
    // Blending the logarithms weighs ratios, not differences. A screen 4 times the reference width
    // and 1 times its height, at match 0.5, gives 2^(2 + (0 - 2) * 0.5) = 2, where a plain average
    // would give 2.5.
    return std::exp2(logWidth + (logHeight - logWidth) * t);
}

float Canvas::ScaleFactor() const {
    return ScaleFactorFor({static_cast<float>(Screen::Width()), static_cast<float>(Screen::Height())},
                          referenceResolution, matchWidthOrHeight);
}

RectTransform* Canvas::GetRectTransform() const {
    Transform& transform = GetTransform();
    return transform.IsRectangle() ? static_cast<RectTransform*>(&transform) : nullptr;
}

bool Canvas::IsRootCanvas() const {
    // The walk begins at the parent, so the canvas does not count itself.
    for (Transform* t = GetTransform().Parent(); t; t = t->Parent())
        if (t->Object()->GetComponent<Canvas>()) return false;
    return true;
}

void Canvas::DriveRect(RectTransform& rect) const {
    const float scale = ScaleFactor();
    const glm::vec2 screen(static_cast<float>(Screen::Width()), static_cast<float>(Screen::Height()));
    rect.anchorMin = rect.anchorMax = glm::vec2(0.0f);
    rect.pivot = glm::vec2(0.5f);
    // With both anchors at one point, sizeDelta is the whole size. A 1920x1080 screen at scale 1.5
    // gives 1280x720, which the local scale brings back to 1920x1080, centred at (960, 540).
    rect.sizeDelta = screen / scale;
    rect.anchoredPosition = screen * 0.5f;
    const glm::vec3 wanted(scale, scale, 1.0f);
    if (rect.LocalScale() != wanted) rect.SetLocalScale(wanted);
    if (rect.LocalRotation() != glm::quat(1.0f, 0.0f, 0.0f, 0.0f)) rect.SetLocalRotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
}

void Canvas::UpdateLayout() {
    if (RectTransform* rect = GetRectTransform()) rect->ForceUpdate();
}

namespace {
// Depth first, an object's own graphics before its children's. An inactive object ends its whole
// branch, but a nested canvas does not, so its graphics are included.
void CollectFrom(const SceneObject& object, std::vector<Graphic*>& out) {
    if (!object.ActiveInHierarchy()) return;
    for (Graphic* graphic : object.GetComponents<Graphic>())
        if (graphic->IsActiveAndEnabled()) out.push_back(graphic);
    for (Transform* child : object.GetTransform().Children()) CollectFrom(*child->Object(), out);
}
}  // namespace

void Canvas::CollectGraphics(std::vector<Graphic*>& out) const {
    const std::uint64_t version = GetWorld().StructureVersion();
    // The cached pointers hold only while the version stands still. The gathered flag forces the
    // first walk, whatever number the version has then.
    if (!_graphicsGathered || _graphicsVersion != version) {
        _graphics.clear();
        CollectFrom(*Object(), _graphics);
        _graphicsVersion = version;
        _graphicsGathered = true;
    }
    out.insert(out.end(), _graphics.begin(), _graphics.end());
}

namespace {
// Sibling indices from the scene root down to the object: compared, they give scene order.
std::vector<int> ScenePath(const Canvas& canvas) {
    std::vector<int> path;
    for (const Transform* t = &canvas.GetTransform(); t; t = t->Parent()) path.push_back(t->GetSiblingIndex());
    std::reverse(path.begin(), path.end());
    return path;
}
}  // namespace

std::vector<Canvas*> Canvas::RootCanvases(const World& world) {
    std::vector<Canvas*> canvases;
    for (Canvas* canvas : world.EnabledOfType<Canvas>())
        if (canvas->IsRootCanvas()) canvases.push_back(canvas);
    if (canvases.size() < 2) return canvases;
    // Lower sorting orders first; for equal orders the one earlier in the scene.
    std::vector<std::pair<Canvas*, std::vector<int>>> keyed;
    for (Canvas* canvas : canvases) keyed.emplace_back(canvas, ScenePath(*canvas));
    std::sort(keyed.begin(), keyed.end(), [](const auto& a, const auto& b) {
        if (a.first->sortingOrder != b.first->sortingOrder) return a.first->sortingOrder < b.first->sortingOrder;
        // Paths compare index by index from the scene root: {0, 2} comes before {1, 0}.
        return a.second < b.second;
    });
    for (std::size_t i = 0; i < keyed.size(); ++i) canvases[i] = keyed[i].first;
    return canvases;
}

void Canvas::UpdateAllLayouts(const World& world) { RectTransform::UpdateAll(world); }

void Canvas::Awake() {
    if (!GetRectTransform())
        Log::Error("The canvas on " + Object()->Name() + " needs a RectTransform; it is not laid out", Object());
    // Its rectangle is driven by the screen from now on, and canvases below stop being roots.
    RectTransform::MarkBranchChanged(GetTransform());
}

// Canvases below may become roots again once this one is gone.
void Canvas::OnDestroy() { RectTransform::MarkBranchChanged(GetTransform()); }

void Canvas::LateUpdate() { RectTransform::UpdateAll(GetWorld()); }

}  // namespace engine
