#include "game/mechanisms/scenery/BulletinBoard.h"

#include <cmath>

#include <glm/geometric.hpp>

#include "engine/render/Camera.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/TypeBuilder.h"
#include "game/play/IStagePlay.h"

namespace game {

ENGINE_REGISTER(BulletinBoard, engine::Behaviour) {
    type.Field("forward", &BulletinBoard::forward);
}

void BulletinBoard::Awake() {
    trans = transform();
}

void BulletinBoard::OnEnable() {
    if (_listener || !IStagePlay::HasInstance()) return;
    engine::Ref<BulletinBoard> self(this);
    _listener = IStagePlay::inst().StateChanged.AddListener([self](StageState state) {
        if (BulletinBoard* board = self.Get()) board->OnStageState(state);
    });
}

void BulletinBoard::OnDisable() {
    if (_listener && IStagePlay::HasInstance()) IStagePlay::inst().StateChanged.RemoveListener(_listener);
    _listener = 0;
}

void BulletinBoard::OnStageState(StageState state) {
    if (state != StageState::Enter) return;
    engine::Camera* camera = IStagePlay::inst().currentCamera();
    camTrans = camera ? camera->transform() : nullptr;
}

void BulletinBoard::Update() {
    engine::Transform* camera = camTrans.Get();
    engine::Transform* self = trans.Get();
    if (!camera || !self) return;
    glm::vec3 toCamera = camera->position() - self->position();
    float length = glm::length(toCamera);
    // A board at the camera's very place has no direction to face, and one right under or over it
    // has no heading (looking along the up axis would make the turn NaN): keep the last turn.
    if (length < 1e-6f) return;
    glm::vec3 d = (forward ? toCamera : -toCamera) / length;
    if (std::abs(d.y) > 0.9999f) return;
    self->LookAt(self->position() + d);
}

}  // namespace game
