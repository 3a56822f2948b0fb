#include "game/framework/quest_pointer.hpp"

#include <cmath>

#include <glm/gtc/quaternion.hpp>

#include "engine/core/scene_object.hpp"
#include "engine/platform/screen.hpp"

namespace {
// Where the cross sits from the target's point: beside it, as the marker graphics are drawn.
constexpr glm::vec2 kCrossOffset{-15.0f, 75.0f};
}  // namespace

void QuestPointer::LateUpdate() {
    engine::Camera* camera = mainCamera ? mainCamera.Get() : engine::Camera::Main(GetWorld());
    if (!camera) return;
    const glm::vec3 target = TargetTransform ? TargetTransform->Position() : targetPosition;
    const glm::vec3 screen = camera->WorldToScreenPoint(target);
    if (Inside(screen)) ShowCross(screen);
    else ShowArrow(screen);
}

bool QuestPointer::Inside(glm::vec3 screen) const {
    // Strict on every side; the depth plays no part (a point behind the camera can pass).
    const auto width = static_cast<float>(engine::Screen::Width());
    const auto height = static_cast<float>(engine::Screen::Height());
    return screen.x > borderSize && screen.y > borderSize && screen.x < width - borderSize &&
           screen.y < height - borderSize;
}

void QuestPointer::ShowCross(glm::vec2 screen) {
    if (!pointerImage) return;
    engine::SceneObject* marker = pointerImage->Object();
    if (crossSprite.empty()) {
        marker->SetActive(false);
        return;
    }
    if (!marker->ActiveInHierarchy()) marker->SetActive(true);
    pointerImage->SetSprite(crossSprite);
    PlaceMarker(screen, kCrossOffset);
    if (pointerRectTransform) pointerRectTransform->SetLocalEulerAngles({0.0f, 0.0f, -90.0f});
    SetLabelAngle(90.0f);
}

void QuestPointer::ShowArrow(glm::vec3 screen) {
    if (!pointerImage) return;
    engine::SceneObject* marker = pointerImage->Object();
    if (arrowSprite.empty()) {
        marker->SetActive(false);
        return;
    }
    // A target that is switched off does not bring back a marker that was hidden.
    const bool targetShown = !TargetTransform || TargetTransform->Object()->ActiveInHierarchy();
    if (!marker->ActiveInHierarchy() && targetShown) marker->SetActive(true);
    pointerImage->SetSprite(arrowSprite);

    // Behind the camera the projection comes out mirrored through the centre of the view.
    if (screen.z < 0.0f) screen = {-screen.x, -screen.y, screen.z};
    const auto width = static_cast<float>(engine::Screen::Width());
    const auto height = static_cast<float>(engine::Screen::Height());
    float x = screen.x;
    float y = screen.y;
    if (x <= borderSize) x = borderSize;
    if (x >= width - borderSize) x = width - borderSize;
    if (y <= borderSize) y = borderSize;
    if (y >= height - borderSize) y = height - borderSize;

    const glm::vec2 local = PlaceMarker({x, y}, glm::vec2(0.0f));
    if (pointerRectTransform)
        pointerRectTransform->SetLocalEulerAngles({0.0f, 0.0f, GetAngleFromVectorFloat({local, 0.0f})});
    // The label reads along the edge the arrow sits on; a point inside the margins keeps its last turn.
    if (x == borderSize) SetLabelAngle(180.0f);
    else if (x == width - borderSize) SetLabelAngle(0.0f);
    else if (y == borderSize) SetLabelAngle(90.0f);
    else if (y == height - borderSize) SetLabelAngle(270.0f);
}

glm::vec2 QuestPointer::PlaceMarker(glm::vec2 screen, glm::vec2 offset) {
    glm::vec2 local(0.0f);
    if (pointerParentTransform) pointerParentTransform->ScreenPointToLocalPoint(screen, local);
    if (pointerRectTransform) {
        pointerRectTransform->SetLocalPosition(glm::vec3(0.0f));
        pointerRectTransform->SetAnchoredPosition(local + offset);
    }
    return local;
}

void QuestPointer::SetLabelAngle(float degrees) {
    if (pointerText) pointerText->SetLocalRotation(glm::angleAxis(glm::radians(degrees), glm::vec3(0.0f, 0.0f, 1.0f)));
}

void QuestPointer::Show(glm::vec3 target) {
    Object()->SetActive(true);
    targetPosition = target;
}

void QuestPointer::Hide() { Object()->SetActive(false); }

float QuestPointer::GetAngleFromVectorFloat(glm::vec3 dir) {
    const float length = glm::length(dir);
    if (length <= 0.00001f) return 0.0f;
    dir /= length;
    float degrees = std::atan2(dir.y, dir.x) * 57.29578f;
    if (degrees < 0.0f) degrees += 360.0f;
    return degrees;
}
