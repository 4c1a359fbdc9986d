/*
 * Turns pointer events on the joystick's area into a push, a direction scaled by strength plus an
 * angle, stored in the stage manager. Awake finds the parts and connects the pointer, focus and
 * pause callbacks; OnOpen shows the ring at its resting place. A press then places the ring, drags
 * update the knob, arrow and push, and a release or interruption ends in CancelDrag. The handlers
 * share dragStarted and fingerID, where -1 means that no finger owns the drag.
 */
#include "game/ui/UIJoyStick.h"

#include <cmath>

#include <glm/geometric.hpp>

#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/scene/TypeBuilder.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventData.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RectTransformUtility.h"
#include "game/ball/BallController.h"
#include "game/ball/JoyStickMath.h"
#include "game/camera/CameraController.h"
#include "game/core/CommonEx.h"
#include "game/stage/StageManager.h"
#include "game/ui/UIEventTriggerListener.h"
#include "game/ui/UIManager.h"

namespace game {

ENGINE_REGISTER(UIJoyStick, UIBase) {}

namespace {
const glm::vec4 kWhite{1.0f};
const glm::vec4 kTint{1.0f, 0.5647059f, 0.5647059f, 1.0f};

// Accepts a null reference, so a part that was not found in the template is simply skipped.
void Show(const engine::Ref<engine::RectTransform>& t, bool on) {
    if (t) t->gameObject()->SetActive(on);
}
void PutAt(const engine::Ref<engine::RectTransform>& t, glm::vec2 p) {
    if (t) t->SetAnchoredPosition(p);
}
}  // namespace

void UIJoyStick::Awake() {
    engine::Transform* t = transform();
    auto rect = [t](const char* path) {
        return engine::Ref<engine::RectTransform>(
            CommonEx::FindComponentInChild<engine::RectTransform>(t, path));
    };
    joyStickTs = rect("BackGround");
    touchPointTs = rect("BackGround/TouchPoint");
    arrowTs = rect("Arrow");
    circleTs = rect("BackGround/Circle");
    if (arrowTs)
        arrawImage = engine::Ref<engine::Image>(arrowTs->gameObject()->GetComponent<engine::Image>());
    Show(joyStickTs, false);
    Show(touchPointTs, false);
    Show(arrowTs, false);
    if (UIRoot* root = UIManager::inst().root()) {
        canvasTs = engine::Ref<engine::RectTransform>(root->canvas());
        uiCamera = engine::Ref<engine::Camera>(root->uiCamera());
    }
    listener = engine::Ref<UIEventTriggerListener>(UIEventTriggerListener::Get(gameObject()));
    engine::Ref<UIJoyStick> self(this);
    listener->onDown = [self](engine::GameObject*, engine::PointerEventData* e) {
        if (self && e) self->OnPointerDown(*e);
    };
    listener->onDrag = [self](engine::GameObject*, engine::PointerEventData* e) {
        if (self && e) self->OnDrag(*e);
    };
    // Up, cancel and exit share one handler, so a pointer that leaves the area ends the drag just
    // as lifting it does.
    auto release = [self](engine::GameObject*, engine::PointerEventData* e) {
        if (self && e) self->OnPointerUp(*e);
    };
    listener->onUp = release;
    listener->onCancel = release;
    listener->onExit = release;
    // The ids are kept because OnDestroy has to remove these listeners, which are registered with
    // the global input and not with this object.
    _focusId = engine::Input::AddFocusListener([self](bool focused) {
        if (self && !focused) self->CancelDrag();
    });
    _pauseId = engine::Input::AddPauseListener([self](bool paused) {
        if (self && paused) self->CancelDrag();
    });
}

void UIJoyStick::OnDestroy() {
    engine::Input::RemoveListener(_focusId);
    engine::Input::RemoveListener(_pauseId);
    // An id of 0 means no subscription. The instance check comes before inst(), since the stage
    // manager may already be gone when this screen is destroyed.
    if (_pausedId && StageManager::HasInstance() && StageManager::inst().ballController)
        StageManager::inst().ballController->ControlPaused.RemoveListener(_pausedId);
    _pausedId = 0;
}

bool UIJoyStick::ControlPaused() const {
    BallController* c = StageManager::inst().ballController.get();
    return c && c->isPaused();
}

// With keepAngle the last angle stays in the stage manager. Every zero push here uses it, so
// stopping clears the direction but not the angle of the last real push.
void UIJoyStick::SetPush(glm::vec2 direction, float angle, bool keepAngle) {
    StageManager& stage = StageManager::inst();
    stage.forceDirection = direction;
    if (!keepAngle) stage.forceAngle = angle;
}

void UIJoyStick::SetRingColor(const glm::vec4& color) {
    if (!circleTs) return;
    for (engine::Image* image : circleTs->gameObject()->GetComponentsInChildren<engine::Image>(true))
        image->color = color;
}

// The ring (and the arrow, which points out of it) goes to a screen point.
void UIJoyStick::PlaceAtScreenPoint(glm::vec2 screenPoint) {
    if (!joyStickTs) return;
    engine::RectTransform* parent = joyStickTs->parentRect();
    glm::vec2 local{0.0f};
    if (!parent || !engine::RectTransformUtility::ScreenPointToLocalPointInRectangle(parent, screenPoint,
                                                                                     uiCamera.Get(), local))
        return;
    // The converted point is relative to the parent, while an anchored position counts from the
    // anchors, so the anchor reference point is subtracted. The ring and the arrow get the same
    // value and stay together.
    glm::vec2 anchored = local - joyStickTs->AnchorReferencePoint();
    PutAt(joyStickTs, anchored);
    PutAt(arrowTs, anchored);
}

void UIJoyStick::OnOpen(const UIArgs& args) {
    UIBase::OnOpen(args);
    // The ball controller belongs to the stage manager, which may have been made anew.
    if (BallController* c = StageManager::inst().ballController.get()) {
        // Drops the earlier subscription first, so that reopening the screen does not leave two
        // callbacks on the same controller.
        if (_pausedId) c->ControlPaused.RemoveListener(_pausedId);
        engine::Ref<UIJoyStick> self(this);
        _pausedId = c->ControlPaused.AddListener([self](int counter) {
            if (self && counter > 0) self->CancelDrag();
        });
    }
    dragStarted = false;
    fingerID = -1;
    SetPush({0.0f, 0.0f}, 0.0f, true);
    if (ControlPaused()) {
        Show(joyStickTs, false);
        Show(arrowTs, false);
    } else {
        Show(joyStickTs, true);
        Show(touchPointTs, false);
    }
    // The resting place is the middle of the screen's width at a height of 350; the next press
    // moves the ring from there.
    PlaceAtScreenPoint({engine::Canvas::ScreenSize().x * 0.5f, 350.0f});
    SetRingColor(kWhite);
}

void UIJoyStick::OnClose() {
    dragStarted = false;
    fingerID = -1;
    PutAt(joyStickTs, {0.0f, 0.0f});
    PutAt(touchPointTs, {0.0f, 0.0f});
    PutAt(arrowTs, {0.0f, 0.0f});
    Show(joyStickTs, false);
    Show(arrowTs, false);
    // Clears the push as well, otherwise the last one would stay in the stage manager after the
    // screen has closed.
    SetPush({0.0f, 0.0f}, 0.0f, true);
    UIBase::OnClose();
}

void UIJoyStick::OnPointerDown(engine::PointerEventData& e) {
    // While one finger owns the drag, further presses are ignored, so they cannot move the ring
    // under it.
    if (ControlPaused() || fingerID != -1) return;
    // Only a lone touch is tracked by id. Otherwise fingerID stays -1 and OnDrag relies on the
    // event's own position.
    if (e.touchCount == 1) fingerID = e.pointerId;
    startPosition = e.position;
    glm::vec2 centre = engine::Canvas::ScreenSize() * 0.5f;
    // On a 1920 by 1080 screen the centre is (960, 540), so a press at (1100, 540) is 140 away,
    // inside the 270 limit, and tints the ring.
    SetRingColor(glm::length(e.position - centre) < centreTintRadius ? kTint : kWhite);
    PlaceAtScreenPoint(e.position);
    Show(joyStickTs, true);
    Show(touchPointTs, true);
    Show(arrowTs, false);
    PutAt(touchPointTs, {0.0f, 0.0f});
    SetPush({0.0f, 0.0f}, 0.0f, true);
    dragStarted = true;
}

void UIJoyStick::OnDrag(engine::PointerEventData& e) {
    if (!dragStarted || !joyStickTs) return;
    glm::vec2 screen = e.position;
    // Looks up the owning finger's current position, since the event may come from another
    // pointer. If that finger is not found, the event's position is used.
    for (int i = 0; fingerID != -1 && i < engine::Input::touchCount(); ++i) {
        engine::Touch touch = engine::Input::GetTouch(i);
        if (touch.fingerId == fingerID) {
            screen = touch.position;
            break;
        }
    }
    glm::vec2 d{0.0f};
    if (!engine::RectTransformUtility::ScreenPointToLocalPointInRectangle(joyStickTs.Get(), screen,
                                                                          uiCamera.Get(), d))
        return;
    float m = glm::length(d);
    // Inside the dead zone the knob still follows the finger, but the push is zero and the arrow
    // is hidden. Returning here also keeps a zero length away from the division below.
    if (m <= minRadius) {
        Show(arrowTs, false);
        PutAt(touchPointTs, d);
        SetPush({0.0f, 0.0f}, 0.0f, true);
        return;
    }
    glm::vec2 unit = d / m;
    // Limits the drag to the ring's radius: (300, 400) has length 500 and becomes (150, 200) with
    // length 250.
    if (m > maxRadius) {
        d = unit * maxRadius;
        m = maxRadius;
    }
    PutAt(touchPointTs, d);
    int k = JoyStickMath::Sector(d);
    CameraController* camera = StageManager::inst().cameraController();
    // The angle is in radians, as cos and sin below expect, and takes in the camera's offset, or 0
    // without a camera. Only the arrow's rotation needs degrees.
    float alpha = JoyStickMath::PushAngle(k, camera ? camera->offsetAngle : 0.0f);
    if (arrowTs) {
        Show(arrowTs, true);
        arrowTs->transform()->SetLocalEulerAngles({0.0f, 0.0f, alpha * 180.0f / static_cast<float>(M_PI)});
        // The arrow stretches with the drag: a length of 175 gives 0.4 + 0.6 * 0.7 = 0.82, and the
        // full 250 gives 1.
        arrowTs->transform()->SetLocalScale({0.4f + 0.6f * m / maxRadius, 1.0f, 1.0f});
    }
    if (arrawImage) arrawImage->color = kWhite;
    // Strength runs from just above 0.4 at the dead zone's edge to 1 at full radius. UIGuideArrow
    // wants more than 0.8, which means a drag longer than 200 units.
    float strength = m / maxRadius;
    SetPush(glm::vec2(std::cos(alpha), std::sin(alpha)) * strength, alpha, false);
}

void UIJoyStick::OnPointerUp(engine::PointerEventData& e) {
    // A second finger lifting does not end the first finger's drag.
    if (e.touchCount >= 2) return;
    CancelDrag();
}

// Does not depend on a drag being under way, so the pause and focus callbacks may call it at a
// moment when nothing is pressed. Resetting fingerID lets the next press start a new drag.
void UIJoyStick::CancelDrag() {
    PutAt(touchPointTs, {0.0f, 0.0f});
    Show(joyStickTs, false);
    Show(arrowTs, false);
    SetPush({0.0f, 0.0f}, 0.0f, true);
    dragStarted = false;
    fingerID = -1;
}

}  // namespace game
