/*
 * Slides a finger picture along a given direction and closes the guide when the player's push
 * matches it or the slides finish. OnOpen reads the arguments and starts the tween, while Update
 * compares the stage manager's current push with the same direction. Both ends go through CloseUI.
 * OnClose runs the completion callback and puts the finger back; a zero direction marks the guide
 * as idle.
 */
#include "game/ui/UIGuideArrow.h"

#include <cmath>

#include <glm/geometric.hpp>

#include "engine/anim/Tweens.h"
#include "engine/render/Camera.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/scene/TypeBuilder.h"
#include "engine/ui/RectTransform.h"
#include "game/camera/CameraManager.h"
#include "game/stage/StageManager.h"
#include "game/ui/UIManager.h"

namespace game {

ENGINE_REGISTER(UIGuideArrow, UIBase) {
    type.Field("background", &UIGuideArrow::background);
    type.Field("finger", &UIGuideArrow::finger);
}

void UIGuideArrow::Awake() {
    rectTransform = engine::Ref<engine::RectTransform>(gameObject()->GetComponent<engine::RectTransform>());
    cam = engine::Ref<engine::Camera>(CameraManager::inst().currentCamera());
    if (UIRoot* root = UIManager::inst().root()) uiCam = engine::Ref<engine::Camera>(root->uiCamera());
}

// The length test comes first, so a zero push never reaches the division. With direction (1, 0), a
// push of (0.9, 0.2) is about 12.5 degrees off and passes, while (0.9, 0.3) is about 18.4 degrees
// off and fails.
bool UIGuideArrow::PushFollows(glm::vec2 push, glm::vec2 dir) {
    float length = glm::length(push);
    if (length <= 0.8f || glm::length(dir) <= 0.0f) return false;
    float cosine = glm::dot(push / length, glm::normalize(dir));
    // Rounding can lift the cosine of two unit vectors just above 1, where acos gives NaN; the
    // clamp prevents that.
    float degrees = std::acos(std::clamp(cosine, -1.0f, 1.0f)) * 180.0f / static_cast<float>(M_PI);
    return degrees < 15.0f;
}

void UIGuideArrow::OnOpen(const UIArgs& args) {
    UIBase::OnOpen(args);
    if (args.size() < 3) return;
    glm::vec2 d{0.0f};
    if (auto* v = uiargs::Get<glm::vec2>(args, 1)) d = *v;
    direction = glm::length(d) > 0.0f ? glm::normalize(d) : glm::vec2(0.0f);
    if (auto* cb = uiargs::Get<std::function<void()>>(args, 2)) onComplete = *cb;
    if (direction == glm::vec2(0.0f) || !finger) return;
    int loops = 1;
    if (auto* n = uiargs::Get<int>(args, 0)) loops = *n;
    // Direction (1, 0) ends the slide at (352, -64).
    glm::vec2 end = direction * kReach + kFingerRest;
    finger->gameObject()->SetActive(true);
    finger->SetAnchoredPosition(kFingerRest);
    fingerTweener.Kill(false);
    engine::Ref<UIGuideArrow> self(this);
    fingerTweener = engine::Tweens::LocalMove(finger->transform(), {end.x, end.y, 0.0f}, 1.0f)
                        .SetLoops(loops == 0 ? 1 : loops)
                        .SetUpdate(engine::UpdateKind::Unscaled)
                        .OnComplete([self] {
                            if (self) UIManager::inst().CloseUI<UIGuideArrow>();
                        });
}

void UIGuideArrow::Update() {
    if (direction == glm::vec2(0.0f)) return;
    if (PushFollows(StageManager::inst().forceDirection, direction))
        UIManager::inst().CloseUI<UIGuideArrow>();
}

void UIGuideArrow::OnClose() {
    UIBase::OnClose();
    direction = glm::vec2(0.0f);
    if (onComplete) {
        // Moved out and cleared before the call, so a close from inside the callback cannot run it
        // twice.
        auto fn = std::move(onComplete);
        onComplete = nullptr;
        fn();
    }
    arrowTweener.Kill(false);
    fingerTweener.Kill(false);
    if (finger) {
        finger->transform()->SetLocalPosition({kFingerRest.x, kFingerRest.y, 0.0f});
        finger->SetAnchoredPosition(kFingerRest);
        finger->gameObject()->SetActive(false);
    }
}

}  // namespace game
