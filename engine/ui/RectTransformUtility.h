// Conversions between screen points (pixels, origin bottom-left) and UI rectangles, and from the
// 3D world to the screen. The UI draws in screen space over the 3D frame, so the UI camera is
// accepted for the screens' sake and does not change the result.
#pragma once

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

namespace engine {

class Camera;
class RectTransform;

namespace RectTransformUtility {
// The screen point in `rect`'s local space (relative to its pivot). False when the rectangle has
// no canvas or its mapping cannot be inverted.
bool ScreenPointToLocalPointInRectangle(const RectTransform* rect, glm::vec2 screenPoint,
                                        const Camera* uiCamera, glm::vec2& localPoint);
bool RectangleContainsScreenPoint(const RectTransform* rect, glm::vec2 screenPoint,
                                  const Camera* uiCamera = nullptr);
// Where a world point appears on the screen through a 3D camera (pixels, origin bottom-left).
glm::vec2 WorldToScreenPoint(const Camera* camera, const glm::vec3& worldPoint);
// The local point of `rect` at a screen point (the position a child anchored at the pivot takes).
glm::vec2 LocalPointToScreenPoint(const RectTransform* rect, glm::vec2 localPoint);
}  // namespace RectTransformUtility

}  // namespace engine
