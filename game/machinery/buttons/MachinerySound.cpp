/*
 * Plays a named sound through the stage's effect hook at the component's world position, and does
 * nothing without a component or hook.
 */
#include "game/machinery/buttons/MachinerySound.h"

#include "engine/scene/Component.h"
#include "engine/scene/Transform.h"
#include "game/data/StageHooks.h"

namespace game {

void PlayMachinerySound(const engine::Component* at, const char* soundName) {
    if (!at || !StageHooks::playEffectAtPosition) return;
    StageHooks::playEffectAtPosition(soundName, at->transform()->position(), false, 0.5f, 3);
}

}  // namespace game
