/*
 * Swaps the stage's look on entry and can put it back on exit. OnTriggerEnter first copies the
 * current sky, fog colour and camera background into the old fields, then applies its own.
 * OnTriggerExit writes the copies back only if RecoverWhenExit is set and a change is in force,
 * which _changed tracks.
 */
#include "game/machinery/guides/EnvironmentMachinery.h"

#include "engine/render/Camera.h"
#include "engine/render/RenderFieldTraits.h"
#include "engine/render/RenderSettings.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/TypeBuilder.h"
#include "game/machinery/framework/MachineryDefine.h"
#include "game/play/IStagePlay.h"

namespace game {

ENGINE_REGISTER(EnvironmentMachinery, BaseMachinery) {
    type.Field("SkyBox", &EnvironmentMachinery::SkyBox);
    type.Field("BackgroundColor", &EnvironmentMachinery::BackgroundColor);
    type.Field("FogColor", &EnvironmentMachinery::FogColor);
    type.Field("RecoverWhenExit", &EnvironmentMachinery::RecoverWhenExit);
    type.Field("hideObjects", &EnvironmentMachinery::hideObjects);
    type.Field("visibleObjects", &EnvironmentMachinery::visibleObjects);
}

// The two lists work in opposition: on entry hideObjects go off and visibleObjects come on, and on
// exit the reverse. Exit sets these fixed states rather than the ones the objects had before.
// Empty references are skipped.
void EnvironmentMachinery::ShowObjects(bool entered) {
    for (auto& o : hideObjects)
        if (engine::GameObject* go = o.Get()) go->SetActive(!entered);
    for (auto& o : visibleObjects)
        if (engine::GameObject* go = o.Get()) go->SetActive(entered);
}

void EnvironmentMachinery::OnTriggerEnter(engine::Collider* other) {
    if (!MachineryTests::IsPlayer(other)) return;
    oldSkyBox = engine::RenderSettings::skybox;
    oldFogColor = engine::RenderSettings::fogAndAmbient.fogColor;
    engine::Camera* camera = IStagePlay::HasInstance() ? IStagePlay::inst().currentCamera() : nullptr;
    // Tells exit whether the old camera values were really read or are still the defaults.
    savedCamera = camera != nullptr;
    if (camera) {
        oldClearFlags = camera->clearFlags;
        oldBackgroundColor = camera->backgroundColor;
        // Without a SkyBox the camera clears to BackgroundColor, while the global skybox below is
        // left as it was.
        camera->clearFlags = SkyBox ? engine::CameraClearFlags::Skybox : engine::CameraClearFlags::SolidColor;
        camera->backgroundColor = BackgroundColor;
    }
    if (SkyBox) engine::RenderSettings::skybox = SkyBox;
    engine::RenderSettings::fogAndAmbient.fogColor = FogColor;
    ShowObjects(true);
    _changed = true;
}

void EnvironmentMachinery::OnTriggerExit(engine::Collider* other) {
    if (!RecoverWhenExit || !_changed || !MachineryTests::IsPlayer(other)) return;
    engine::Camera* camera = IStagePlay::HasInstance() ? IStagePlay::inst().currentCamera() : nullptr;
    // A camera that appeared only after entry is left alone, since nothing was saved for it.
    if (camera && savedCamera) {
        camera->clearFlags = oldClearFlags;
        camera->backgroundColor = oldBackgroundColor;
    }
    engine::RenderSettings::skybox = oldSkyBox;
    engine::RenderSettings::fogAndAmbient.fogColor = oldFogColor;
    ShowObjects(false);
    _changed = false;
}

}  // namespace game
