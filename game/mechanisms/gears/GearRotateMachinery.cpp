/*
 * Turns an instance in proportion to what a driver does. Each pass takes the driver's change since
 * the last one from the sampler, scales it by gearRatio and adds that rotation to the instance's
 * present one. Activate has to come first: it sets the flag that Turn tests and gives the sampler
 * its starting pose. ResetAsync clears the flag, which stops the turning until the next Activate.
 */
#include "game/mechanisms/gears/GearRotateMachinery.h"

#include <glm/gtc/quaternion.hpp>

#include "engine/core/Log.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/scene/TypeBuilder.h"
#include "game/mechanisms/forces/MathfHelper.h"

namespace game {

// Units of travel along a moving driver count as this many degrees (180 / pi^2).
static constexpr float kDegreesPerUnit = 18.237812f;

ENGINE_REGISTER(GearRotateMachinery, UniversalMachinery) {
    type.Field("sampler", &GearRotateMachinery::sampler);
    type.Field("rotateAxis", &GearRotateMachinery::rotateAxis);
    type.Field("gearRatio", &GearRotateMachinery::gearRatio);
}

void GearRotateMachinery::OnInit(PartManager* mgr, PartEntity* pe) {
    UniversalMachinery::OnInit(mgr, pe);
    engine::GameObject* instance = machineryInstance.Get();
    rotateRigidboy = instance ? instance->GetComponent<engine::Rigidbody>() : nullptr;
}

void GearRotateMachinery::Activate() {
    UniversalMachinery::Activate();
    machineryActivated = true;
    sampler.Activate(gameObject()->name());
}

void GearRotateMachinery::ResetAsync() {
    machineryActivated = false;
    UniversalMachinery::ResetAsync();
}

void GearRotateMachinery::FixedUpdate() {
    // Sampling uses up the driver's change, so only one of FixedUpdate and Update may reach Turn:
    // the physics step when the instance has a Rigidbody, the frame otherwise.
    if (rotateRigidboy.Get()) Turn();
}

void GearRotateMachinery::Update() {
    if (!rotateRigidboy.Get()) Turn();
}

void GearRotateMachinery::Turn() {
    engine::GameObject* instance = machineryInstance.Get();
    if (!machineryActivated || !instance) return;
    float s = sampler.Sample();
    if (s == 0.0f) return;
    if (sampler.sampleMoving) s *= kDegreesPerUnit;
    // With a ratio of 2, a driver that turned 10 degrees gives 20, and one that moved 0.5 units
    // gives 0.5 * 18.24 * 2, about 18.24.
    float degrees = s * gearRatio;
    glm::vec3 localAxis;
    if (!MathfHelper::TryNormalize(rotateAxis, localAxis)) {
        if (!_loggedNoAxis)
            engine::Log::Warning("GearRotateMachinery",
                                 gameObject()->name() + ": rotateAxis has no direction; nothing turns");
        _loggedNoAxis = true;
        return;
    }
    if (engine::Rigidbody* body = rotateRigidboy.Get()) {
        // A body is turned in world space, so the axis goes through the mechanism node first; the
        // branch without a body applies it in the parent space of the instance.
        glm::vec3 worldAxis = transform()->TransformDirection(localAxis);
        body->MoveRotation(glm::angleAxis(glm::radians(degrees), worldAxis) *
                           instance->transform()->rotation());
    } else {
        engine::Transform* t = instance->transform();
        t->SetLocalRotation(glm::angleAxis(glm::radians(degrees), localAxis) * t->localRotation());
    }
}

}  // namespace game
