// QuestPointer: marks a point of interest of the 3D world on the interface.
// While the point is on screen, well inside the borders, a cross is drawn
// beside it; near an edge, off screen or behind the camera an arrow is pinned
// inside a margin along the nearest edge, turned towards the point. An
// optional label turns with the marker so that it stays upright.
//
// Screen points are pixels from the bottom-left corner; the marker is placed in
// the local space of pointerParentTransform (canvas units). What it points at,
// and when it shows, is up to the scene data and to callers of Show and Hide.
#pragma once

#include <string>

#include <glm/glm.hpp>

#include "engine/core/component.hpp"
#include "engine/core/ref.hpp"
#include "engine/core/transform.hpp"
#include "engine/render/camera.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/rect_transform.hpp"

class QuestPointer : public engine::Component {
public:
    float borderSize = 75.0f;                      // margin from each screen edge, pixels; the arrow stays inside it
    engine::Ref<engine::Camera> mainCamera;        // projects the target; none: the world's main camera
    std::string arrowSprite;                       // marker picture at an edge
    std::string crossSprite;                       // marker picture on screen
    glm::vec3 targetPosition{0.0f};                // world point shown while TargetTransform is not set
    engine::Ref<engine::Transform> TargetTransform;  // followed when set
    engine::Ref<engine::RectTransform> pointerParentTransform;  // the marker is placed in its local space
    engine::Ref<engine::RectTransform> pointerRectTransform;    // the marker's rectangle
    engine::Ref<engine::Image> pointerImage;                    // the marker's image; its object is shown and hidden
    engine::Ref<engine::RectTransform> pointerText;             // optional label kept upright

    // After the followers that move the camera at the end of the frame, so the marker
    // sits where this frame's picture shows the target.
    int ExecutionOrder() const override { return 100; }
    void LateUpdate() override;

    // Shows the pointer and aims it at a world point (used while TargetTransform is not set).
    void Show(glm::vec3 targetPosition);
    // Hides the whole pointer.
    void Hide();
    // Direction of the x-y part of dir, degrees counter-clockwise from +x, in [0, 360); 0 for a zero vector.
    static float GetAngleFromVectorFloat(glm::vec3 dir);

    template <class B> static void Reflect(B& t) {
        t.Field("borderSize", &QuestPointer::borderSize);
        t.Field("mainCamera", &QuestPointer::mainCamera);
        t.Field("arrowSprite", &QuestPointer::arrowSprite);
        t.Field("crossSprite", &QuestPointer::crossSprite);
        t.Field("targetPosition", &QuestPointer::targetPosition);
        t.Field("TargetTransform", &QuestPointer::TargetTransform);
        t.Field("pointerParentTransform", &QuestPointer::pointerParentTransform);
        t.Field("pointerRectTransform", &QuestPointer::pointerRectTransform);
        t.Field("pointerImage", &QuestPointer::pointerImage);
        t.Field("pointerText", &QuestPointer::pointerText);
        t.Operation("Hide", &QuestPointer::Hide);
    }

private:
    bool Inside(glm::vec3 screen) const;
    void ShowCross(glm::vec2 screen);
    void ShowArrow(glm::vec3 screen);
    // Puts the marker at a screen point (through the parent's local space); returns that local point.
    glm::vec2 PlaceMarker(glm::vec2 screen, glm::vec2 offset);
    void SetLabelAngle(float degrees);
};
