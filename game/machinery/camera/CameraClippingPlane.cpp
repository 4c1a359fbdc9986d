/*
 * Overrides the current camera's clip planes at init and writes the saved ones back on Clear. The
 * _applied flag ties the two together: it says that oldNear and oldFar hold real values.
 */
#include "game/machinery/camera/CameraClippingPlane.h"

#include "engine/render/Camera.h"
#include "engine/scene/TypeBuilder.h"
#include "game/play/IStagePlay.h"

namespace game {

ENGINE_REGISTER(CameraClippingPlane, BaseMachinery) {
    type.Field("near", &CameraClippingPlane::near);
    type.Field("far", &CameraClippingPlane::far);
}

void CameraClippingPlane::CheckMachineryValid(MachineryReport& report) {
    // The negated comparison also reports NaN, which a plain "near <= 0" would let through.
    if (!(near > 0.0f)) report.Problem("near", "must be above 0");
    if (!(far > near)) report.Problem("far", "must be beyond near");
}

void CameraClippingPlane::OnInit(PartManager* mgr, PartEntity* pe) {
    BaseMachinery::OnInit(mgr, pe);
    engine::Camera* camera = IStagePlay::HasInstance() ? IStagePlay::inst().currentCamera() : nullptr;
    // A repeated init must stop here, or it would save this component's own planes as the old
    // ones.
    if (!camera || _applied) return;
    oldNear = camera->nearClipPlane;
    oldFar = camera->farClipPlane;
    // Set even when the new planes are rejected below; Clear then just writes back the values
    // saved here.
    _applied = true;
    // Planes a projection cannot use are left as they were.
    if (near > 0.0f && far > near) {
        camera->nearClipPlane = near;
        camera->farClipPlane = far;
    }
}

void CameraClippingPlane::Clear() {
    engine::Camera* camera = IStagePlay::HasInstance() ? IStagePlay::inst().currentCamera() : nullptr;
    if (camera && _applied) {
        camera->nearClipPlane = oldNear;
        camera->farClipPlane = oldFar;
    }
    // Cleared even without a camera, so the next init saves fresh values.
    _applied = false;
    BaseMachinery::Clear();
}

}  // namespace game
