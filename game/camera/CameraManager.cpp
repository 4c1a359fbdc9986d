/*
 * Holds the stage camera object and hands out its camera and controller. Init instantiates the
 * object from the stage template and keeps it across scene loads, so later calls find it and
 * return early. Exit keeps the object too, but copies the view and clearing settings back from the
 * template, so that changes made to them do not carry over.
 */
#include "game/camera/CameraManager.h"

#include <fmt/core.h>

#include "engine/assets/AssetStore.h"
#include "engine/core/Log.h"
#include "engine/render/Camera.h"
#include "engine/scene/GameObject.h"
#include "game/camera/CameraController.h"
#include "game/data/StageAssets.h"
#include "game/data/StageSetting.h"

namespace game {

CameraManager::~CameraManager() = default;

engine::GameObject* CameraManager::CameraObject() const {
    return cameraObj.Get();
}
engine::Camera* CameraManager::currentCamera() const {
    return _camera.Get();
}
game::CameraController* CameraManager::CameraController() const {
    return _controller.Get();
}

void CameraManager::Init() {
    // Set even when no camera could be made; cameraObj, not this flag, decides whether a later
    // call tries again.
    _initialised = true;
    if (cameraObj) return;
    engine::GameObject* go = StageAssets::InstantiateStageTemplate(StageSetting::StageCamera);
    if (!go) return;
    engine::DontDestroyOnLoad(go);
    cameraObj = go;
    _camera = go->GetComponentInChildren<engine::Camera>(true);
    // The game:: prefix is needed because inside this class CameraController names the method.
    _controller = go->GetComponentInChildren<game::CameraController>(true);
    if (!_controller) engine::Log::Error("CameraManager", "the stage camera has no CameraController");
}

void CameraManager::Exit() {
    engine::Camera* cam = _camera.Get();
    if (!cam) return;
    // The template's prototype carries the settings as they were designed; reading it makes no copy.
    // Formatted rather than concatenated: GCC 12 warns falsely (-Warray-bounds) about the inlined "+".
    engine::GameObject* prototype = engine::AssetStore::Get().LoadTemplate(
        fmt::format("{}{}", StageSetting::StageTemplateFolder, StageSetting::StageCamera));
    engine::Camera* source = prototype ? prototype->GetComponentInChildren<engine::Camera>(true) : nullptr;
    if (!source) return;
    // Only these camera settings are restored; the pose and the controller's fields stay as they
    // are.
    cam->clearFlags = source->clearFlags;
    cam->backgroundColor = source->backgroundColor;
    cam->cullingMask = source->cullingMask;
    cam->fieldOfView = source->fieldOfView;
    cam->farClipPlane = source->farClipPlane;
    cam->nearClipPlane = source->nearClipPlane;
}

}  // namespace game
