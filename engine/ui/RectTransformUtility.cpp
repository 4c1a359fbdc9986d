// Screen and rectangle conversions through the canvas's scale.
#include "engine/ui/RectTransformUtility.h"

#include <glm/glm.hpp>

#include "engine/render/Camera.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

namespace engine::RectTransformUtility {

namespace {
// Local space of `rect` to screen pixels (origin bottom-left).
bool ToScreen(const RectTransform* rect, glm::mat4& out) {
    if (!rect) return false;
    Canvas* canvas = rect->gameObject()->GetComponentInParent<Canvas>();
    if (!canvas) return false;
    float scale = canvas->scaleFactor();
    glm::vec2 min = canvas->rectTransform() ? canvas->rectTransform()->rect().min() : glm::vec2(0.0f);
    // The product applies right to left: the node's matrix into canvas space, then the shift of
    // the canvas's bottom-left to zero, then the scale to pixels.
    glm::mat4 m(1.0f);
    m = glm::scale(m, glm::vec3(scale, scale, 1.0f));
    m = glm::translate(m, glm::vec3(-min, 0.0f));
    out = m * rect->CanvasMatrix();
    return true;
}
}  // namespace

bool ScreenPointToLocalPointInRectangle(const RectTransform* rect, glm::vec2 screenPoint, const Camera*,
                                        glm::vec2& localPoint) {
    glm::mat4 m;
    if (!ToScreen(rect, m)) return false;
    // Determinant of the x and y part; it vanishes when a node on the way up is scaled to zero
    // along x or y. localPoint is left unwritten on failure.
    float det = m[0][0] * m[1][1] - m[0][1] * m[1][0];
    if (std::abs(det) < 1e-12f) return false;
    localPoint = glm::vec2(glm::inverse(m) * glm::vec4(screenPoint, 0.0f, 1.0f));
    return true;
}

// Testing in local space makes this right for rotated and scaled nodes too. Points on the edge
// count as inside, and a node without a canvas contains nothing.
bool RectangleContainsScreenPoint(const RectTransform* rect, glm::vec2 screenPoint, const Camera* uiCamera) {
    glm::vec2 local;
    return ScreenPointToLocalPointInRectangle(rect, screenPoint, uiCamera, local) &&
           rect->rect().Contains(local);
}

glm::vec2 WorldToScreenPoint(const Camera* camera, const glm::vec3& worldPoint) {
    // With no camera the point's x and y are taken as screen pixels already.
    if (!camera) return glm::vec2(worldPoint);
    return glm::vec2(camera->WorldToScreenPoint(worldPoint));
}

// The reverse of ScreenPointToLocalPointInRectangle. A node without a canvas gets its local point
// back unchanged, with no sign of the failure.
glm::vec2 LocalPointToScreenPoint(const RectTransform* rect, glm::vec2 localPoint) {
    glm::mat4 m;
    if (!ToScreen(rect, m)) return localPoint;
    return glm::vec2(m * glm::vec4(localPoint, 0.0f, 1.0f));
}

}  // namespace engine::RectTransformUtility
