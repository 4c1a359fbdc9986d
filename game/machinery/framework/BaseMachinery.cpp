#include "game/machinery/framework/BaseMachinery.h"

#include "engine/scene/TypeBuilder.h"
#include "game/data/StageHooks.h"
#include "game/play/MachineryPart.h"

namespace game {

ENGINE_REGISTER(BaseMachinery, engine::Behaviour) {
    type.Field("activatePriority", &BaseMachinery::activatePriority);
}

void BaseMachinery::OnInit(PartManager* mgr, PartEntity* pe) {
    _manager = mgr;
    _entity = pe;
    // Sounds of mechanisms stay silent until their part is activated.
    if (StageHooks::muteAudioSources) StageHooks::muteAudioSources(gameObject(), true);
}

void BaseMachinery::ResetAsync() {
    if (StageHooks::muteAudioSources) StageHooks::muteAudioSources(gameObject(), true);
}

void BaseMachinery::Activate() {
    if (StageHooks::muteAudioSources) StageHooks::muteAudioSources(gameObject(), false);
}

void BaseMachinery::Clear() {
    _manager = nullptr;
    _entity = nullptr;
}

void BaseMachinery::OnDestroy() {
    if (PartEntity* pe = _entity) {
        _entity = nullptr;
        if (MachineryPart::RemoveMachinery) MachineryPart::RemoveMachinery(*pe, this);
    }
}

}  // namespace game
