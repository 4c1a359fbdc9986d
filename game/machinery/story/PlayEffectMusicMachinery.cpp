/*
 * Uses the box collider itself as the memory of having played: a disposable mechanism switches its
 * box off after the player's entry, and a reset switches it on again. No separate flag is kept.
 */
#include "game/machinery/story/PlayEffectMusicMachinery.h"

#include "engine/physics/BoxCollider.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/scene/TypeBuilder.h"
#include "game/data/StageHooks.h"
#include "game/machinery/framework/MachineryDefine.h"

namespace game {

ENGINE_REGISTER(PlayEffectMusicMachinery, UniversalMachinery) {
    type.Field("isDisposable", &PlayEffectMusicMachinery::isDisposable);
    type.Field("audioEffectMusic", &PlayEffectMusicMachinery::audioEffectMusic);
}

void PlayEffectMusicMachinery::OnInit(PartManager* mgr, PartEntity* pe) {
    UniversalMachinery::OnInit(mgr, pe);
    boxCollider = engine::Ref<engine::BoxCollider>(gameObject()->GetComponent<engine::BoxCollider>());
}

void PlayEffectMusicMachinery::OnTriggerEnter(engine::Collider* other) {
    if (!MachineryTests::IsPlayer(other)) return;
    if (!audioEffectMusic.empty() && StageHooks::playEffectAtPosition)
        StageHooks::playEffectAtPosition(audioEffectMusic, transform()->position(), false, 3.0f, 2);
    // Reached even when no clip is named or no hook is set, so the entry is spent whether or not a
    // sound was asked for.
    if (isDisposable && boxCollider) boxCollider->SetEnabled(false);
}

void PlayEffectMusicMachinery::ResetAsync() {
    if (boxCollider) boxCollider->SetEnabled(true);
    UniversalMachinery::ResetAsync();
}

}  // namespace game
