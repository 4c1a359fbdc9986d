/*
 * Drops a plank in response to trigger events from a box and the ball. The handlers only record
 * who has left, in isBoxExit, isBallExit and startUpdate, and Update performs the drop once all
 * three are set. A one-shot timer then ends the fall by making the plank kinematic again.
 * ResetAsync restores the flags, the plank's kinematic state and the collider for another attempt.
 */
#include "game/mechanisms/roads/RoadPushMachinery.h"

#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/scene/TypeBuilder.h"
#include "game/machinery/framework/MachineryDefine.h"

namespace game {

ENGINE_REGISTER(RoadPushMachinery, UniversalMachinery) {
    type.Field("box", &RoadPushMachinery::box);
    type.Field("roadRB", &RoadPushMachinery::roadRB);
}

bool RoadPushMachinery::IsBox(engine::Collider* other) const {
    engine::Transform* b = box.Get();
    return b && other && other->gameObject() == b->gameObject();
}

void RoadPushMachinery::StopTimer() {
    if (_delayTimer) _delayTimer->Stop();
    _delayTimer = nullptr;
}

void RoadPushMachinery::OnTriggerExit(engine::Collider* other) {
    if (IsBox(other)) isBoxExit = startUpdate = true;
    // The ball's leaving counts only after the box has gone; leaving while the box is still there
    // is not remembered.
    if (isBoxExit && MachineryTests::IsPlayer(other)) isBallExit = true;
}

void RoadPushMachinery::OnTriggerStay(engine::Collider* other) {
    // A box still touching withdraws its exit, so the drop waits until it leaves again.
    if (IsBox(other)) isBoxExit = false;
}

void RoadPushMachinery::OnTriggerEnter(engine::Collider* other) {
    if (isBoxExit && MachineryTests::IsPlayer(other)) {
        isBallExit = false;
        StopTimer();
    }
}

void RoadPushMachinery::Update() {
    if (!startUpdate || !isBoxExit || !isBallExit) return;
    // Cleared at once so that the drop runs a single time and not on every following frame.
    startUpdate = false;
    if (engine::Rigidbody* plank = roadRB.Get()) {
        plank->isKinematic = false;
        _dropped = true;
        StopTimer();
        _delayTimer = Once(kDropTime, [this] {
            // The handle is dropped first, so a later StopTimer does not touch a timer that has
            // already fired.
            _delayTimer = nullptr;
            if (engine::Rigidbody* p = roadRB.Get()) p->isKinematic = true;  // frozen where it fell
        });
    }
    // Switched off after the drop; ResetAsync switches it on again.
    if (auto* own = gameObject()->GetComponent<engine::BoxCollider>()) own->SetEnabled(false);
}

void RoadPushMachinery::ResetAsync() {
    isBallExit = isBoxExit = startUpdate = false;
    _dropped = false;
    if (engine::Rigidbody* plank = roadRB.Get()) plank->isKinematic = true;
    StopTimer();
    if (auto* own = gameObject()->GetComponent<engine::BoxCollider>()) own->SetEnabled(true);
    UniversalMachinery::ResetAsync();
}

void RoadPushMachinery::Clear() {
    StopTimer();
    UniversalMachinery::Clear();
}

void RoadPushMachinery::CheckMachineryValid(MachineryReport& report) {
    if (!box) report.Problem("box", "no pushed box is named");
    if (!roadRB) report.Problem("roadRB", "no plank is named");
}

}  // namespace game
