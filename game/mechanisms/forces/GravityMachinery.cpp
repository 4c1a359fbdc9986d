/*
 * Sets the world gravity to the normalised axis times a class-wide strength when the ball enters
 * the trigger. GravityKeeper hears of the change first, and a stage state listener added in OnInit
 * asks it to give gravity back on Reset and Exit. The listener is held by its id, where 0 means
 * none, and both Clear and OnDestroy remove it.
 */
#include "game/mechanisms/forces/GravityMachinery.h"

#include <glm/geometric.hpp>

#include "engine/core/Log.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/TypeBuilder.h"
#include "game/machinery/framework/MachineryDefine.h"
#include "game/mechanisms/forces/GravityKeeper.h"
#include "game/mechanisms/forces/MathfHelper.h"
#include "game/stage/StageManager.h"

namespace game {

float GravityMachinery::gravityMagnitude = 9.8f;

ENGINE_REGISTER(GravityMachinery, BaseMachinery) {
    type.Field("axis", &GravityMachinery::axis);
}

void GravityMachinery::Awake() {
    // Only the length is taken, so a gravity that is already turned gives the same strength: (0,
    // -9.81, 0) and (9.81, 0, 0) both give 9.81.
    gravityMagnitude = glm::length(engine::Physics::gravity());
}

void GravityMachinery::OnInit(PartManager* mgr, PartEntity* pe) {
    BaseMachinery::OnInit(mgr, pe);
    // Resets of any part and the stage's end reach the keeper through the stage's state, because a
    // switch of an earlier part is not reset with the current one.
    if (_stateListener == 0 && StageManager::HasInstance()) {
        // Each switch adds its own listener, so the keeper can be called several times for one
        // state change. Repeated calls only set the same gravity again or find the record already
        // dropped.
        _stateListener = StageManager::inst().StateChanged.AddListener([](StageState state) {
            if (state == StageState::Reset)
                GravityKeeper::OnPartReset();
            else if (state == StageState::Exit)
                GravityKeeper::RestoreProject();
        });
    }
}

void GravityMachinery::Unsubscribe() {
    if (_stateListener != 0 && StageManager::HasInstance())
        StageManager::inst().StateChanged.RemoveListener(_stateListener);
    _stateListener = 0;
}

void GravityMachinery::Clear() {
    GravityKeeper::RestoreProject();
    Unsubscribe();
    BaseMachinery::Clear();
}

void GravityMachinery::OnDestroy() {
    Unsubscribe();
    BaseMachinery::OnDestroy();
}

void GravityMachinery::OnTriggerEnter(engine::Collider* other) {
    if (!MachineryTests::IsBall(other)) return;
    glm::vec3 direction;
    if (!MathfHelper::TryNormalize(axis, direction)) {
        if (!_loggedZeroAxis)
            engine::Log::Warning("GravityMachinery",
                                 gameObject()->name() + ": axis has no direction; gravity is left as it is");
        _loggedZeroAxis = true;
        return;
    }
    // This must come before SetGravity, because the keeper reads the current physics gravity as
    // the one to return to.
    GravityKeeper::BeforeChange();
    engine::Physics::SetGravity(direction * gravityMagnitude);
}

}  // namespace game
