/*
 * The setters, OnEnable and Update all end in AdjustFor, which turns the stored horizontal extents
 * into the camera's vertical ones, so the camera is written only after a new setting, a new aspect
 * or a refresh.
 */
#include "engine/render/horizontal_camera.hpp"

#include <algorithm>
#include <cmath>

#include <glm/glm.hpp>

namespace engine {

float HorizontalCamera::VerticalFieldOfView(float horizontalDegrees, float aspect) {
    // Width and height scale with the tangent of the half angle, not with the angle: 90 degrees at
    // aspect 2 gives 2 * atan(1 / 2), about 53.1 degrees.
    return glm::degrees(2.0f * std::atan(std::tan(glm::radians(horizontalDegrees) / 2.0f) / aspect));
}

void HorizontalCamera::SetFieldOfView(float degrees) {
    if (degrees == m_fieldOfView) return;
    m_fieldOfView = degrees;
    RefreshCamera();
}

void HorizontalCamera::SetOrthographicSize(float halfWidth) {
    if (halfWidth == m_orthographicSize) return;
    m_orthographicSize = halfWidth;
    RefreshCamera();
}

void HorizontalCamera::RefreshCamera() {
    if (!m_camera) m_camera = GetComponent<Camera>();
    if (m_camera) AdjustFor(m_camera->Aspect());
}

void HorizontalCamera::Update() {
    if (!m_camera) RefreshCamera();
    else if (m_camera->Aspect() != lastAspect) AdjustFor(m_camera->Aspect());
}

void HorizontalCamera::AdjustFor(float aspect) {
    lastAspect = aspect;
    m_camera->SetFieldOfView(std::max(VerticalFieldOfView(m_fieldOfView, aspect), m_minimumFieldOfView));
    m_camera->SetOrthographicSize(std::max(m_orthographicSize / aspect, m_minimumOrthographicSize));
}

}  // namespace engine
