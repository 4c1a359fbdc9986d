/*
 * Turns the ball's first entry into a checkpoint: the trigger asks the stage to move to this part,
 * then replaces the kept ball with a fresh inactive copy of the current one. The stage manager
 * reads that copy, the kind, the position and the heading back when it needs a start point.
 */
#include "game/stage/StartPointEntity.h"

#include "engine/anim/Animator.h"
#include "engine/physics/Collider.h"
#include "engine/render/RenderFieldTraits.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/scene/TypeBuilder.h"
#include "game/ball/BallEntity.h"
#include "game/camera/CameraController.h"
#include "game/data/StageHooks.h"
#include "game/machinery/framework/MachineryDefine.h"
#include "game/stage/StageManager.h"

namespace game {

ENGINE_REGISTER(StartPointEntity, engine::Behaviour) {
    type.Field("ballType", &StartPointEntity::ballType);
    type.Field("ballMaterial", &StartPointEntity::ballMaterial);
    type.Field("rotateDuration", &StartPointEntity::rotateDuration);
    type.Field("_bornPoint", &StartPointEntity::_bornPoint);
    type.Field("_Effect", &StartPointEntity::_Effect);
    type.Field("clearBarrel", &StartPointEntity::clearBarrel);
}

BallEntity* StartPointEntity::startBall() const {
    return _startBall.Get();
}

engine::Transform* StartPointEntity::bornPoint() const {
    engine::Transform* t = _bornPoint.Get();
    // Without a born point of its own, the object's own transform gives position and heading.
    return t ? t : transform();
}

glm::vec3 StartPointEntity::startPoint() const {
    return bornPoint()->position();
}

float StartPointEntity::angleY() const {
    return bornPoint()->eulerAngles().y;
}

void StartPointEntity::Start() {
    if (engine::Transform* effect = _Effect.Get()) {
        glm::vec3 s = transform()->localScale();
        // The inverse cancels this object's own scale for an effect placed directly under it: a
        // scale of 2 gives 0.5. A zero axis gives 1 to avoid dividing by zero.
        auto inv = [](float v) { return v != 0.0f ? 1.0f / v : 1.0f; };
        effect->SetLocalScale(glm::vec3(inv(s.x), inv(s.y), inv(s.z)));
    }
}

void StartPointEntity::OnTriggerEnter(engine::Collider* other) {
    if (!StageManager::HasInstance()) return;
    StageManager& stage = StageManager::inst();
    if (stage.prepareFailure || !MachineryTests::IsBall(other)) return;
    // The kept copy lies at this very point and must not count as an arriving ball.
    if (BallEntity* kept = _startBall.Get(); kept && other->gameObject() == kept->gameObject()) return;

    if (_triggered) {
        if (CameraController* cam = stage.cameraController()) cam->RotateTo(angleY(), rotateDuration);
        return;
    }
    _triggered = true;
    // The animation plays on layer 1, which exists only when there are at least two layers.
    if (auto* animator = gameObject()->GetComponent<engine::Animator>();
        animator && animator->hasController() && animator->layerCount() > 1)
        animator->Play("scale", 1);
    if (StageHooks::playEffectAtPosition)
        StageHooks::playEffectAtPosition("SaveSound", transform()->position(), false, 0.5f, 3);

    BallEntity* current = stage.currentBall();
    // Remembered so that a ball made without a copy is of the kind that arrived.
    if (current) ballType = current->type;

    bool moved = parent && stage.MoveToPart(parent);
    // If the stage did not move here, a copy already kept stays valid.
    if (!moved && _startBall) return;

    if (BallEntity* kept = _startBall.Get()) kept->Destroy(false);
    _startBall = nullptr;
    if (!current) return;
    BallEntity* copy = BallEntity::Instantiate(current, bornPoint(), false);
    if (!copy) return;
    // Made static and inactive so that it neither rolls nor shows while it waits as the pattern
    // for resets.
    copy->SetStatic(true);
    copy->gameObject()->SetName(current->gameObject()->name());
    copy->gameObject()->SetActive(false);
    copy->transform()->SetLocalPosition(glm::vec3(0.0f));
    _startBall = copy;
}

void StartPointEntity::OnDestroy() {
    parent = nullptr;
}

}  // namespace game
