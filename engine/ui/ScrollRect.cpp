// Scrolling: drag, inertia, elastic and clamped edges, as the common UI toolkits behave.
#include "engine/ui/ScrollRect.h"

#include <glm/glm.hpp>

#include <algorithm>
#include <cmath>

#include "engine/core/Time.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/TypeBuilder.h"
#include "engine/ui/RectTransformUtility.h"

namespace engine {

ENGINE_ENUM(MovementType, {{"Unrestricted", 0}, {"Elastic", 1}, {"Clamped", 2}});

ENGINE_REGISTER(ScrollRect, Behaviour) {
    type.Field("content", &ScrollRect::content);
    type.Field("viewport", &ScrollRect::viewport);
    type.Field("horizontal", &ScrollRect::horizontal);
    type.Field("vertical", &ScrollRect::vertical);
    type.Field("movementType", &ScrollRect::movementType);
    type.Field("elasticity", &ScrollRect::elasticity);
    type.Field("inertia", &ScrollRect::inertia);
    type.Field("decelerationRate", &ScrollRect::decelerationRate);
}

namespace {
// Turns the distance pulled past an edge into the distance shown, which grows ever more slowly and
// stays below viewSize. In a view of 200, a pull of 100 shows as about 43.
float RubberDelta(float overStretching, float viewSize) {
    if (viewSize <= 0.0f) return 0.0f;
    return (1.0f - 1.0f / (std::abs(overStretching) * 0.55f / viewSize + 1.0f)) * viewSize *
           (overStretching < 0.0f ? -1.0f : 1.0f);
}
// Moves current towards target like a critically damped spring. The speed is carried between calls
// through the reference, so the caller has to keep it from frame to frame.
float SmoothDamp(float current, float target, float& speed, float smoothTime, float dt) {
    smoothTime = std::max(0.0001f, smoothTime);
    float omega = 2.0f / smoothTime, x = omega * dt;
    float e = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
    float change = current - target;
    float temp = (speed + omega * change) * dt;
    speed = (speed - omega * temp) * e;
    float out = target + (change + temp) * e;
    // A long frame could carry the value past the target; it is then put exactly on it and the
    // speed drops to 0.
    if ((target - current > 0.0f) == (out > target)) {
        out = target;
        speed = dt > 0.0f ? (out - target) / dt : 0.0f;
    }
    return out;
}
}  // namespace

RectTransform* ScrollRect::viewRect() const {
    if (RectTransform* v = viewport.Get()) return v;
    return gameObject()->GetComponent<RectTransform>();
}

// Gives the content's bounds in the view's local space, the space in which the edges are compared.
// Both stay zero when the content or the view is missing.
void ScrollRect::ContentBounds(glm::vec2& min, glm::vec2& max) const {
    RectTransform* c = content.Get();
    RectTransform* v = viewRect();
    min = max = glm::vec2(0.0f);
    if (!c || !v) return;
    glm::mat4 m = glm::inverse(v->CanvasMatrix()) * c->CanvasMatrix();
    UIRect r = c->rect();
    min = glm::vec2(1e30f);
    max = glm::vec2(-1e30f);
    // All four corners are needed, since under rotation any of them can be the outermost.
    for (glm::vec2 p : {r.min(), r.max(), glm::vec2(r.x, r.y + r.height), glm::vec2(r.x + r.width, r.y)}) {
        glm::vec2 q(m * glm::vec4(p, 0.0f, 1.0f));
        min = glm::min(min, q);
        max = glm::max(max, q);
    }
}

// Returns the correction that would bring the content back to the view's edge if it first moved by
// delta; zero means it is within bounds. With the view from -100 to 100 and content from -90 to
// 210, the gap at the bottom gives -10.
glm::vec2 ScrollRect::CalculateOffset(glm::vec2 delta) const {
    glm::vec2 offset(0.0f);
    if (movementType == MovementType::Unrestricted) return offset;
    RectTransform* c = content.Get();
    RectTransform* v = viewRect();
    if (!c || !v) return offset;
    glm::vec2 min, max;
    ContentBounds(min, max);
    min += delta;
    max += delta;
    UIRect view = v->rect();
    for (int axis = 0; axis < 2; ++axis) {
        if (axis == 0 ? !horizontal : !vertical) continue;
        // Content smaller than the view: it stays put about its pivot.
        float excess = view.size()[axis] - (max[axis] - min[axis]);
        // Pads the bounds to the view's size, so the tests below ask for one exact resting place.
        // With a view of 200, content of 120 and pivot 1, all 80 are added below, which holds the
        // content at the top.
        if (excess > 0.0f) {
            min[axis] -= excess * c->pivot[axis];
            max[axis] += excess * (1.0f - c->pivot[axis]);
        }
        if (min[axis] > view.min()[axis])
            offset[axis] = view.min()[axis] - min[axis];
        else if (max[axis] < view.max()[axis])
            offset[axis] = view.max()[axis] - max[axis];
    }
    return offset;
}

// Measured in the view's space, not the content's, as the content moves under the pointer during a
// drag.
bool ScrollRect::LocalPointer(const PointerEventData& e, glm::vec2& out) const {
    return RectTransformUtility::ScreenPointToLocalPointInRectangle(viewRect(), e.position, nullptr, out);
}

void ScrollRect::OnInitializePotentialDrag(PointerEventData& e) {
    // A press stops content that is still gliding, even if no drag follows.
    velocity = glm::vec2(0.0f);
}

void ScrollRect::OnBeginDrag(PointerEventData& e) {
    if (!isActiveAndEnabled() || !content) return;
    // If the pointer can't be mapped, _dragging stays false and the OnDrag calls that follow do
    // nothing.
    if (!LocalPointer(e, _pointerStart)) return;
    _contentStart = content->anchoredPosition;
    _dragging = true;
}

void ScrollRect::OnDrag(PointerEventData& e) {
    if (!_dragging || !content) return;
    glm::vec2 local;
    if (!LocalPointer(e, local)) return;
    // Counted from where the drag began, not from the last event, so rounding and edge corrections
    // don't build up.
    glm::vec2 delta = local - _pointerStart;
    glm::vec2 position = _contentStart + delta;
    if (!horizontal) position.x = content->anchoredPosition.x;
    if (!vertical) position.y = content->anchoredPosition.y;
    glm::vec2 offset = CalculateOffset(position - content->anchoredPosition);
    // This puts the content exactly on the edge, which is the final answer for Clamped. Elastic
    // then gives part of the pull back: 100 too far in a view of 200 has offset -100, and
    // subtracting RubberDelta's -43 leaves it about 43 past the edge.
    position += offset;
    if (movementType == MovementType::Elastic) {
        glm::vec2 viewSize = viewRect()->rect().size();
        for (int axis = 0; axis < 2; ++axis)
            if (offset[axis] != 0.0f) position[axis] -= RubberDelta(offset[axis], viewSize[axis]);
    }
    SetContentAnchoredPosition(position);
}

void ScrollRect::OnEndDrag(PointerEventData& e) {
    _dragging = false;
}

void ScrollRect::SetContentAnchoredPosition(glm::vec2 p) {
    RectTransform* c = content.Get();
    if (!c) return;
    if (!horizontal) p.x = c->anchoredPosition.x;
    if (!vertical) p.y = c->anchoredPosition.y;
    if (p != c->anchoredPosition) c->SetAnchoredPosition(p);
    NotifyIfMoved();
}

void ScrollRect::NotifyIfMoved() {
    RectTransform* c = content.Get();
    if (!c) return;
    if (c->anchoredPosition != _lastNotified) {
        // An x this large marks that no position has been recorded yet; the first one is stored
        // without calling the listeners.
        bool first = _lastNotified.x > 1e29f;
        // Stored before the listeners run, so one that moves the content again doesn't get called
        // for the same position.
        _lastNotified = c->anchoredPosition;
        if (!first) onValueChanged.Invoke(normalizedPosition());
    }
}

// Runs the motion between drags and measures speed during them. The order matters: Sync first so
// outside moves count, then the spring or glide, then the speed from _prevPosition, which is
// replaced only afterwards.
void ScrollRect::LateUpdate() {
    RectTransform* c = content.Get();
    if (!c) return;
    c->Sync();  // a tween or code may have moved the content's Transform
    float dt = Time::unscaledDeltaTime;
    glm::vec2 offset = CalculateOffset(glm::vec2(0.0f));
    if (!_dragging && (offset != glm::vec2(0.0f) || velocity != glm::vec2(0.0f)) && dt > 0.0f) {
        glm::vec2 position = c->anchoredPosition;
        for (int axis = 0; axis < 2; ++axis) {
            // Past an edge the spring takes over from inertia on that axis, starting from the
            // speed the content already has. The other axis can go on gliding.
            if (movementType == MovementType::Elastic && offset[axis] != 0.0f) {
                float speed = velocity[axis];
                position[axis] =
                    SmoothDamp(position[axis], position[axis] + offset[axis], speed, elasticity, dt);
                if (std::abs(speed) < 1.0f) speed = 0.0f;
                velocity[axis] = speed;
            } else if (inertia) {
                // Raising the rate to dt makes the slowdown independent of the frame rate: a rate
                // of 0.25 leaves a quarter of the speed after one second, whether in one step or
                // many.
                velocity[axis] *= std::pow(decelerationRate, dt);
                // The decay alone never reaches zero, so speeds below 1 unit a second are cut off.
                if (std::abs(velocity[axis]) < 1.0f) velocity[axis] = 0.0f;
                position[axis] += velocity[axis] * dt;
            } else {
                velocity[axis] = 0.0f;
            }
        }
        if (movementType == MovementType::Clamped)
            position += CalculateOffset(position - c->anchoredPosition);
        SetContentAnchoredPosition(position);
    }
    if (_dragging && inertia && dt > 0.0f) {
        glm::vec2 newVelocity = (c->anchoredPosition - _prevPosition) / dt;
        // Blends towards the latest speed so one uneven frame doesn't decide the throw on release.
        // A frame of 0.02 s counts for 20%, and one of 0.1 s or more replaces the old speed
        // entirely.
        velocity = glm::mix(velocity, newVelocity, std::min(dt * 10.0f, 1.0f));
    }
    _prevPosition = c->anchoredPosition;
    // Catches moves made outside SetContentAnchoredPosition, such as those Sync picked up; a
    // position already reported is not sent twice.
    NotifyIfMoved();
}

void ScrollRect::OnDisable() {
    _dragging = false;
    velocity = glm::vec2(0.0f);
}

// 0 means the content's lower or left edge meets the view's, 1 the opposite edges. Content from
// -250 to 150 in a view from -100 to 100 has 200 to scroll and stands at 150 / 200 = 0.75.
glm::vec2 ScrollRect::normalizedPosition() const {
    glm::vec2 out(0.0f);
    RectTransform* v = viewRect();
    if (!content || !v) return out;
    glm::vec2 min, max;
    ContentBounds(min, max);
    UIRect view = v->rect();
    for (int axis = 0; axis < 2; ++axis) {
        float range = (max[axis] - min[axis]) - view.size()[axis];
        // Content that fits has no range to divide by, so the answer is just 1 or 0, depending on
        // whether its lower edge lies below the view's.
        if (range <= 0.0f) {
            out[axis] = view.min()[axis] > min[axis] ? 1.0f : 0.0f;
            continue;
        }
        out[axis] = (view.min()[axis] - min[axis]) / range;
    }
    return out;
}

// Inverts normalizedPosition for y. At 0.75 with a range of 200, asking for 0.25 raises the
// content by 150 - 50 = 100. The value isn't clamped, and nothing happens when the content fits
// the view or vertical is off.
void ScrollRect::SetVerticalNormalizedPosition(float value) {
    RectTransform* c = content.Get();
    RectTransform* v = viewRect();
    if (!c || !v) return;
    glm::vec2 min, max;
    ContentBounds(min, max);
    float range = (max.y - min.y) - v->rect().height;
    if (range <= 0.0f) return;
    float current = (v->rect().y - min.y);
    float want = value * range;
    SetContentAnchoredPosition(c->anchoredPosition + glm::vec2(0.0f, current - want));
}

}  // namespace engine
