/*
 * Keeps one flag between resets so that an article is collected once however often a ball touches
 * it, and passes the rest on to the part: initialisation registers the article with the part's
 * article manager, and a collection is reported to the part itself.
 */
#include "game/machinery/story/LootArticleMachinery.h"

#include "engine/scene/GameObject.h"
#include "engine/scene/TypeBuilder.h"
#include "game/machinery/framework/MachineryDefine.h"
#include "game/stage/PartEntity.h"

namespace game {

ENGINE_REGISTER(LootArticleMachinery, UniversalMachinery) {
    type.Field("icon", &LootArticleMachinery::icon);
    type.Field("id", &LootArticleMachinery::id);
    type.Field("index", &LootArticleMachinery::index);
}

void LootArticleMachinery::OnInit(PartManager* mgr, PartEntity* pe) {
    UniversalMachinery::OnInit(mgr, pe);
    _looted = false;
    if (pe) pe->articleManager().AddExist(id, icon, 1);
}

void LootArticleMachinery::OnTriggerEnter(engine::Collider* other) {
    if (MachineryTests::IsBall(other) && entity() && !_looted) OnLoot();
}

void LootArticleMachinery::OnLoot() {
    if (_looted) return;  // a second collection would count the article twice
    // Set before the part is told, so a call that comes back into OnLoot during that report finds
    // the article already collected.
    _looted = true;
    if (machineryInstance) machineryInstance->SetActive(false);
    if (PartEntity* part = entity()) part->LootArticle(transform(), id, index);
}

void LootArticleMachinery::ResetAsync() {
    _looted = false;
    UniversalMachinery::ResetAsync();
}

}  // namespace game
