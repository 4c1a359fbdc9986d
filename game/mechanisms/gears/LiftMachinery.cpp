/*
 * Raises a platform in step with the measured turning of a crank until it meets a marker, then
 * tips the platform and locks the crank. OnInit converts the climb into a height per degree,
 * Activate starts the sampling, and FixedUpdate adds the share of each step. `start` gates that
 * loop: it is cleared at the top and by ResetAsync, so the lift moves again only after another
 * Activate.
 */
#include "game/mechanisms/gears/LiftMachinery.h"

#include <cmath>

#include "engine/anim/Tweens.h"
#include "engine/core/Log.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/scene/TypeBuilder.h"
#include "game/mechanisms/forces/MathfHelper.h"

namespace game {

ENGINE_REGISTER(LiftMachinery, UniversalMachinery) {
    type.Field("moveTarget", &LiftMachinery::moveTarget);
    type.Field("rotateTarget", &LiftMachinery::rotateTarget);
    type.Field("rotateRB", &LiftMachinery::rotateRB);
    type.Field("maxTS", &LiftMachinery::maxTS);
    type.Field("t", &LiftMachinery::t);
    type.Field("sampler", &LiftMachinery::sampler);
}

float LiftMachinery::PlatformHeight() const {
    engine::Rigidbody* platform = moveTarget.Get();
    engine::Transform* space = t.Get();
    // A missing platform reads as 0, the same as a platform at height 0; without `t` the answer is
    // the world height.
    if (!platform) return 0.0f;
    return space ? space->InverseTransformPoint(platform->position()).y : platform->position().y;
}

void LiftMachinery::OnInit(PartManager* mgr, PartEntity* pe) {
    engine::Rigidbody* platform = moveTarget.Get();
    engine::Transform* top = maxTS.Get();
    if (platform && top) {
        _initDistance = top->position().y - platform->position().y;
        // One full turn covers the whole climb: a marker 3.6 above the platform gives 0.01 per
        // degree, so 90 degrees lift it by 0.9.
        unitLength = _initDistance / 360.0f;
    } else {
        engine::Log::Warning("LiftMachinery",
                             gameObject()->name() + ": the platform or the top marker is not set");
    }
    UniversalMachinery::OnInit(mgr, pe);
}

void LiftMachinery::Activate() {
    UniversalMachinery::Activate();
    start = true;
    sampler.Activate(gameObject()->name());
}

void LiftMachinery::FixedUpdate() {
    if (!start) return;
    engine::Rigidbody* platform = moveTarget.Get();
    engine::Transform* top = maxTS.Get();
    if (!platform || !top) return;
    float s = sampler.Sample();
    if (s == 0.0f) return;
    engine::Transform* space = t.Get();
    glm::vec3 local = space ? space->InverseTransformPoint(platform->position()) : platform->position();
    // s is signed, so turning the crank back takes height away. The bounds are heights in `t`'s
    // space, which therefore needs its zero at the platform's lowest point.
    local.y = MathfHelper::AutoClamp(s * unitLength + local.y, 0.0f, _initDistance);
    glm::vec3 world = space ? space->TransformPoint(local) : local;
    platform->MovePosition(world);
    // This tests the height just requested, not a measured one, and is reached only in steps where
    // the sampler reported a change.
    if (std::fabs(world.y - top->position().y) <= 0.05f) {
        // At the top the platform tips over and the crank locks.
        engine::Transform* pt = platform->transform();
        glm::vec3 euler = pt->localEulerAngles();
        tweener.Kill();
        tweener = OwnTween(engine::Tweens::LocalRotate(pt, {-60.0f, euler.y, euler.z}, 2.0f).SetTarget(pt));
        if (engine::Rigidbody* crank = rotateRB.Get()) crank->isKinematic = true;
        start = false;
    }
}

void LiftMachinery::ResetAsync() {
    start = false;
    tweener.Kill();
    tweener = engine::Tween();
    // Undoes the lock set at the top, whether or not the platform got that far.
    if (engine::Rigidbody* crank = rotateRB.Get()) crank->isKinematic = false;
    UniversalMachinery::ResetAsync();
}

void LiftMachinery::Clear() {
    tweener.Kill();
    UniversalMachinery::Clear();
}

void LiftMachinery::OnDestroy() {
    tweener.Kill();
    UniversalMachinery::OnDestroy();
}

}  // namespace game
