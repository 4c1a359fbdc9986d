// RectTransform: the rectangle of a UI node, a component beside the object's Transform.
//
// It holds the rectangle's values (anchors, pivot, size delta, anchored position); the Transform
// keeps the node's local rotation and scale, and its local position is kept in step: the UI's
// layout pass writes localPosition.xy = (the anchor reference point in the parent's rectangle) +
// anchoredPosition. When code or a tween moved the Transform's local position instead, the next
// layout pass takes that as the truth and updates anchoredPosition from it. Units are canvas units
// (the reference resolution's pixels), x right and y up.
#pragma once

#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include "engine/scene/Component.h"

namespace engine {

// x, y of the bottom-left corner relative to the pivot, and the size.
struct UIRect {
    float x = 0.0f, y = 0.0f, width = 0.0f, height = 0.0f;
    glm::vec2 min() const { return {x, y}; }
    glm::vec2 max() const { return {x + width, y + height}; }
    glm::vec2 size() const { return {width, height}; }
    glm::vec2 center() const { return {x + width * 0.5f, y + height * 0.5f}; }
    bool Contains(glm::vec2 p) const { return p.x >= x && p.y >= y && p.x <= x + width && p.y <= y + height; }
};

class RectTransform : public Component {
    ENGINE_COMPONENT(RectTransform)
public:
    // Template fields.
    glm::vec2 anchorMin{0.5f, 0.5f};
    glm::vec2 anchorMax{0.5f, 0.5f};
    glm::vec2 pivot{0.5f, 0.5f};
    glm::vec2 sizeDelta{100.0f, 100.0f};
    glm::vec2 anchoredPosition{0.0f, 0.0f};

    // The rectangle in local space (relative to the pivot), from the parent's current size.
    UIRect rect() const;
    // The parent's rectangle (the canvas's for a canvas's children; sizeDelta for a free root).
    UIRect ParentRect() const;
    RectTransform* parentRect() const;

    // Sets anchoredPosition and moves the Transform at once.
    void SetAnchoredPosition(glm::vec2 p);
    // Resizes keeping the anchors: the size along an axis becomes `size` (0 = x, 1 = y).
    void SetSizeWithCurrentAnchors(int axis, float size);
    // Local point of the anchor reference (where anchoredPosition 0 puts the pivot).
    glm::vec2 AnchorReferencePoint() const;
    // Brings the Transform's local position and anchoredPosition into step (see the top).
    void Sync();

    // This node's matrix in the space of its canvas (canvas units, origin at the canvas's pivot).
    glm::mat4 CanvasMatrix() const;
    // The four corners in canvas space: bottom-left, top-left, top-right, bottom-right.
    void GetCanvasCorners(glm::vec2 corners[4]) const;
    // The same in screen pixels (origin bottom-left).
    void GetScreenCorners(glm::vec2 corners[4]) const;

private:
    glm::vec2 _syncedAnchored{1e30f, 1e30f};  // anchoredPosition at the last sync; unsynced at first
    unsigned _syncedVersion = ~0u;            // the Transform's localVersion at the last sync
};

}  // namespace engine
