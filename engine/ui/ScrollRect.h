// ScrollRect: drags its content inside its viewport (clipped by a RectMask2D on the viewport),
// with inertia after release and an elastic or clamped edge. The content's anchored position is
// the scroll position; onValueChanged fires with the normalised position whenever it moves.
// Subclasses (the game's ScrollView) override the drag hooks and call these first.
#pragma once

#include <glm/vec2.hpp>

#include "engine/scene/Component.h"
#include "engine/ui/EventData.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIEvent.h"

namespace engine {

enum class MovementType { Unrestricted = 0, Elastic = 1, Clamped = 2 };

class ScrollRect : public Behaviour,
                   public IInitializePotentialDragHandler,
                   public IBeginDragHandler,
                   public IDragHandler,
                   public IEndDragHandler {
    ENGINE_COMPONENT(ScrollRect)
public:
    Ref<RectTransform> content;
    Ref<RectTransform> viewport;  // null: its own rectangle
    bool horizontal = false;
    bool vertical = true;
    MovementType movementType = MovementType::Elastic;
    float elasticity = 0.1f;
    bool inertia = true;
    float decelerationRate = 0.135f;  // velocity kept after one second

    glm::vec2 velocity{0.0f};
    UIEvent<glm::vec2> onValueChanged;

    bool dragging() const { return _dragging; }
    void StopMovement() { velocity = glm::vec2(0.0f); }
    // 0 at the bottom, 1 at the top (content taller than the viewport); x: 0 left, 1 right.
    glm::vec2 normalizedPosition() const;
    float verticalNormalizedPosition() const { return normalizedPosition().y; }
    void SetVerticalNormalizedPosition(float v);
    // Moves the content (canvas units along the scrolling axes); fires onValueChanged.
    void SetContentAnchoredPosition(glm::vec2 p);

    void OnInitializePotentialDrag(PointerEventData& e) override;
    void OnBeginDrag(PointerEventData& e) override;
    void OnDrag(PointerEventData& e) override;
    void OnEndDrag(PointerEventData& e) override;
    void LateUpdate() override;
    void OnDisable() override;

private:
    RectTransform* viewRect() const;
    // The content's rectangle in the viewport's space, and how far it must move to sit inside.
    void ContentBounds(glm::vec2& min, glm::vec2& max) const;
    glm::vec2 CalculateOffset(glm::vec2 delta) const;
    bool LocalPointer(const PointerEventData& e, glm::vec2& out) const;
    void NotifyIfMoved();

    bool _dragging = false;
    glm::vec2 _pointerStart{0.0f};
    glm::vec2 _contentStart{0.0f};
    glm::vec2 _prevPosition{0.0f};
    glm::vec2 _lastNotified{1e30f};
};

}  // namespace engine
