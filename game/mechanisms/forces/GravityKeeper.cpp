#include "game/mechanisms/forces/GravityKeeper.h"

#include "engine/physics/LayerSettings.h"
#include "engine/physics/Physics.h"
#include "game/stage/StageManager.h"

namespace game {

PartEntity* GravityKeeper::_checkpointPart = nullptr;
glm::vec3 GravityKeeper::_checkpointGravity{0.0f, -9.81f, 0.0f};
bool GravityKeeper::_changed = false;

static PartEntity* CurrentPart() {
    return StageManager::HasInstance() ? StageManager::inst().currentPart() : nullptr;
}

glm::vec3 GravityKeeper::ProjectGravity() {
    const engine::LayerSettings& settings = engine::LayerSettings::Get();
    if (settings.hasGravity()) {
        const auto& g = settings.gravity();
        return {g[0], g[1], g[2]};
    }
    return {0.0f, -9.81f, 0.0f};
}

void GravityKeeper::BeforeChange() {
    // No change can happen between reaching a checkpoint and the first switch touched after it,
    // so the gravity right now is the one the ball arrived with.
    PartEntity* part = CurrentPart();
    if (!_changed || part != _checkpointPart) {
        _checkpointPart = part;
        _checkpointGravity = engine::Physics::gravity();
        _changed = true;
    }
}

void GravityKeeper::OnPartReset() {
    if (_changed && CurrentPart() == _checkpointPart) engine::Physics::SetGravity(_checkpointGravity);
}

void GravityKeeper::RestoreProject() {
    if (_changed) engine::Physics::SetGravity(ProjectGravity());
    _changed = false;
    _checkpointPart = nullptr;
}

}  // namespace game
