/*
 * Passes the listed ball kinds to the BallManager when the current ball enters, once per attempt;
 * `sorted` blocks further entries until ResetAsync.
 */
#include "game/machinery/exchangers/OrderBallMachinery.h"

#include "engine/physics/Collider.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/TypeBuilder.h"
#include "game/ball/BallEntity.h"
#include "game/ball/BallManager.h"
#include "game/stage/StageManager.h"

namespace game {

ENGINE_REGISTER(OrderBallMachinery, BaseMachinery) {
    type.Field("ballTypes", &OrderBallMachinery::ballTypes);
}

void OrderBallMachinery::OnTriggerEnter(engine::Collider* other) {
    StageManager& stage = StageManager::inst();
    BallEntity* ball = stage.currentBall();
    if (sorted || !entity() || ballTypes.empty() || !ball || !other ||
        other->gameObject() != ball->gameObject())
        return;
    // Set only after the checks pass, so a spare ball rolling in does not use up the attempt's one
    // reordering.
    sorted = true;
    if (BallManager* balls = stage.ballManager.get()) balls->OrderBall(ballTypes);
}

void OrderBallMachinery::ResetAsync() {
    sorted = false;
    BaseMachinery::ResetAsync();
}

}  // namespace game
