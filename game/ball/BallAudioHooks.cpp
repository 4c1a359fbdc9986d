/*
 * Fills the two stage hooks through which a ball reaches the listener, so BallEntity needs no
 * knowledge of the audio service or the camera.
 */
#include "game/ball/BallAudioHooks.h"

#include "engine/render/Camera.h"
#include "engine/scene/Transform.h"
#include "game/audio/AudioManager.h"
#include "game/audio/BallAudioListener.h"
#include "game/ball/BallEntity.h"
#include "game/camera/CameraManager.h"
#include "game/data/StageHooks.h"

namespace game {

void InstallBallAudioHooks() {
    StageHooks::listenerFollow = [](BallEntity* ball) {
        BallAudioListener* ear = AudioManager::inst().listener();
        if (!ear || !ball) return;
        engine::Camera* camera = CameraManager::inst().currentCamera();
        // Without a camera the ear still follows the ball, but unrotated.
        ear->Tracking(ball->transform(), camera ? camera->transform() : nullptr);
    };
    StageHooks::listenerRelease = [](BallEntity* ball) {
        BallAudioListener* ear = AudioManager::inst().listener();
        // Another ball may have become current already; destroying the old one must not take the
        // ear away from it.
        if (ear && ball && ear->target() == ball->transform()) ear->Tracking(nullptr, nullptr);
    };
}

}  // namespace game
