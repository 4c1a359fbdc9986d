/*
 * Runs a self-destroying marker through a few timed steps. Create fills in the position and times
 * before Start reads them; Start shrinks the marker into view, begins the fly-in and a timer, and
 * schedules the destruction. The isAim flag hands the picture from the fly-in tween to Update, and
 * isTwinkle lets Update blink it. Callbacks hold a tested reference, as closeAll can destroy the
 * marker at any moment.
 */
#include "game/ui/UIAimAt.h"

#include "engine/anim/Tweens.h"
#include "engine/core/Time.h"
#include "engine/render/Camera.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/scene/TypeBuilder.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RectTransformUtility.h"
#include "game/mechanisms/firearms/AimMarkers.h"
#include "game/stage/StageManager.h"
#include "game/timing/TimerManager.h"
#include "game/ui/UIManager.h"

namespace game {

ENGINE_REGISTER(UIAimAt, engine::Behaviour) {}

namespace {
const glm::vec4 kWhite{1.0f};
const glm::vec4 kRed{1.0f, 0.0f, 0.0f, 1.0f};

// The guns sit on a floor below the screens: they reach the marker through AimMarkers, installed
// here when the screens' library loads.
[[maybe_unused]] const bool aimMarkersInstalled = [] {
    AimMarkers::create = [](const engine::GameObject* markerTemplate, const glm::vec3& position,
                            float duration) { UIAimAt::Create(markerTemplate, position, duration); };
    AimMarkers::closeAll = [] {
        if (!UIManager::HasInstance()) return;
        engine::Transform* layer = UIManager::inst().GetLayer(EUILayer::Layer3);
        if (!layer) return;
        for (UIAimAt* marker : layer->gameObject()->GetComponentsInChildren<UIAimAt>(true))
            engine::Destroy(marker->gameObject());
    };
    return true;
}();
}  // namespace

UIAimAt* UIAimAt::Create(const engine::GameObject* aimMarkerTemplate, const glm::vec3& ballPos,
                         float alertTime) {
    if (!aimMarkerTemplate) return nullptr;
    engine::GameObject* copy = engine::Instantiate(aimMarkerTemplate);
    if (engine::Transform* layer = UIManager::inst().GetLayer(EUILayer::Layer3))
        copy->transform()->SetParent(layer, true);
    UIAimAt* marker = copy->GetComponent<UIAimAt>();
    if (!marker) marker = copy->AddComponent<UIAimAt>();
    marker->ballWorldPos = ballPos;
    // An alertTime of 1.5 starts the twinkle at 1.0 s and destroys the marker at 1.6 s, a tenth
    // after the alert ends.
    marker->delayfire = alertTime;
    marker->destroyTime = alertTime + 0.1f;
    return marker;
}

void UIAimAt::Awake() {
    for (engine::Image* image : gameObject()->GetComponentsInChildren<engine::Image>(true))
        if (image->gameObject() != gameObject()) {
            _Img_Aim = engine::Ref<engine::Image>(image);
            break;
        }
    // Hidden until Start has centred and coloured it.
    if (_Img_Aim) _Img_Aim->gameObject()->SetActive(false);
}

void UIAimAt::Start() {
    if (_Img_Aim) {
        _Img_Aim->transform()->SetLocalPosition(glm::vec3(0.0f));
        _Img_Aim->color = kWhite;
    }
    transform()->SetLocalScale(glm::vec3(8.0f));
    scaleTweener = engine::Tweens::Scale(transform(), 1.0f, 0.08f).SetEase(engine::Ease::OutCubic);
    if (_Img_Aim) _Img_Aim->gameObject()->SetActive(true);
    Aim();
    engine::Destroy(gameObject(), destroyTime);
}

// Goes from the world point through the stage camera to the screen, then through the UI camera
// into the rectangle of the picture's parent, because local positions are measured there. On
// failure the output is left as it was.
bool UIAimAt::Project(glm::vec3& local) const {
    engine::Camera* camera = StageManager::inst().currentCamera();
    auto* parent = _Img_Aim ? _Img_Aim->transform()->parent() : nullptr;
    auto* rect = parent ? parent->gameObject()->GetComponent<engine::RectTransform>() : nullptr;
    if (!camera || !rect) return false;
    glm::vec2 screen = engine::RectTransformUtility::WorldToScreenPoint(camera, ballWorldPos);
    UIRoot* root = UIManager::inst().root();
    glm::vec2 p{0.0f};
    if (!engine::RectTransformUtility::ScreenPointToLocalPointInRectangle(
            rect, screen, root ? root->uiCamera() : nullptr, p))
        return false;
    local = glm::vec3(p, 0.0f);
    return true;
}

void UIAimAt::Aim() {
    glm::vec3 target{0.0f};
    engine::Ref<UIAimAt> self(this);
    // With no projection there is nothing to fly to, so Update takes over at once and tries again
    // every frame.
    if (_Img_Aim && Project(target))
        tweener = engine::Tweens::LocalMove(_Img_Aim->transform(), target, delay)
                      .SetEase(engine::Ease::InOutBounce)
                      .OnComplete([self] {
                          if (self) self->isAim = true;
                      });
    else
        isAim = true;
    // The lower bound serves short alerts: 0.3 s gives 0, not -0.2, so the twinkle starts straight
    // away.
    onceTimer = TimerManager::inst().Once(ETimerProvider::Update, std::max(delayfire - 0.5f, 0.0f), [self] {
        if (!self) return;
        self->onceTimer.reset();
        self->isTwinkle = true;
        // Two scale tweens must not drive the transform together.
        self->scaleTweener.Kill(false);
        self->scaleTweener =
            engine::Tweens::Scale(self->transform(), 0.8f, 0.46f).SetEase(engine::Ease::InOutElastic);
    });
}

void UIAimAt::Update() {
    // Until the fly-in ends, writing the position here would fight its tween.
    if (!isAim || !_Img_Aim) return;
    glm::vec3 target{0.0f};
    if (Project(target)) _Img_Aim->transform()->SetLocalPosition(target);
    _Img_Aim->transform()->Rotate({0.0f, 0.0f, 180.0f * engine::Time::deltaTime});
    // Counts only twinkling frames: the colour turns red on the 4th, white on the 8th, and so on.
    if (isTwinkle && ++checkTime % 4 == 0) _Img_Aim->color = _Img_Aim->color == kWhite ? kRed : kWhite;
}

void UIAimAt::OnDestroy() {
    tweener.Kill(false);
    scaleTweener.Kill(false);
    if (onceTimer) onceTimer->Stop();
    onceTimer.reset();
}

}  // namespace game
