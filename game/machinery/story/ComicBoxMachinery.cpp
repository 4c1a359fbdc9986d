#include "game/machinery/story/ComicBoxMachinery.h"

#include "engine/physics/Collider.h"
#include "engine/physics/LayerSettings.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/TypeBuilder.h"
#include "game/data/StageHooks.h"

namespace game {

ENGINE_REGISTER(ComicBoxMachinery, BaseMachinery) {
    type.Field("comicName", &ComicBoxMachinery::comicName);
}

void ComicBoxMachinery::OnInit(PartManager* mgr, PartEntity* pe) {
    BaseMachinery::OnInit(mgr, pe);
    int found = engine::LayerSettings::Get().NameToLayer("UserBall");
    if (found >= 0) layer = found;
}

void ComicBoxMachinery::OnTriggerEnter(engine::Collider* other) {
    if (!entity() || !other || other->gameObject()->layer() != layer || comicName.empty()) return;
    // No end callback: the comic runs on its own, and the box fires again on every entry.
    if (StageHooks::startComic) StageHooks::startComic(comicName);
}

}  // namespace game
