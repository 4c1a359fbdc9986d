/*
 * Moves its object with the camera by position alone. StageStart records the offset once and
 * LateUpdate applies it each frame, so nothing moves until a stage start has found a camera.
 */
#include "game/machinery/camera/KeepCameraDistance.h"

#include "engine/render/Camera.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/scene/TypeBuilder.h"
#include "game/machinery/framework/MachineryMessages.h"
#include "game/play/IStagePlay.h"

namespace game {

ENGINE_REGISTER(KeepCameraDistance, engine::Behaviour) {
    type.Handler(MachineryMessages::StageStart, &KeepCameraDistance::StageStart);
}

void KeepCameraDistance::StageStart() {
    engine::Camera* camera = IStagePlay::HasInstance() ? IStagePlay::inst().currentCamera() : nullptr;
    _camera = camera;
    // Stored as camera minus object: a camera at x = 10 and an object at 3 give 7, so a camera at
    // 12 puts the object at 5.
    if (camera) _distanceCamera = camera->transform()->position() - transform()->position();
}

void KeepCameraDistance::LateUpdate() {
    if (engine::Camera* camera = _camera.Get())
        transform()->SetPosition(camera->transform()->position() - _distanceCamera);
}

}  // namespace game
