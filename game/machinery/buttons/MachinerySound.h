// The sounds mechanisms play from their animation events: at the mechanism's world position, not
// looped, at most three copies at once and no closer than half a second apart.
#pragma once

namespace engine {
class Component;
}

namespace game {

void PlayMachinerySound(const engine::Component* at, const char* soundName);

}  // namespace game
