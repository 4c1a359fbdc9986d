// CameraManager: the one stage camera, made once from the "stage_camera" template and kept across
// scene changes. Leaving a stage puts back the camera settings that camera mechanisms changed.
#pragma once

#include "engine/core/Ref.h"
#include "game/core/SingletonTemplate.h"

namespace engine {
class Camera;
class GameObject;
}  // namespace engine

namespace game {

class CameraController;

class CameraManager : public SingletonTemplate<CameraManager> {
public:
    // Makes the camera (once); logs an error when the template is missing.
    void Init();
    bool initialised() const { return _initialised; }

    void Enter() {}
    void Start() {}
    void Reset() {}
    void Clear() {}
    // Copies the template's clear flags, background, culling mask, field of view and clip planes
    // back to the camera.
    void Exit();

    engine::GameObject* CameraObject() const;
    engine::Camera* currentCamera() const;
    game::CameraController* CameraController() const;

    engine::Ref<engine::GameObject> cameraObj;

private:
    friend class SingletonTemplate<CameraManager>;
    CameraManager() = default;
    ~CameraManager();
    bool _initialised = false;
    engine::Ref<engine::Camera> _camera;
    engine::Ref<game::CameraController> _controller;
};

}  // namespace game
