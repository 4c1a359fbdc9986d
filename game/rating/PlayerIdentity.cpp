/*
 * Reads the player's name and GUID and writes the name, through a hook when installed, otherwise
 * through the stored settings. Each hook is tested on its own at the call, so they can be mixed.
 */
#include "game/rating/PlayerIdentity.h"

#include "engine/core/StoredSettings.h"

namespace game {

std::function<std::string()> PlayerIdentity::nameHook;
std::function<std::string()> PlayerIdentity::guidHook;
std::function<void(const std::string&)> PlayerIdentity::setNameHook;

std::string PlayerIdentity::Name() {
    return nameHook ? nameHook() : engine::StoredSettings::GetString("PlayerName");
}

std::string PlayerIdentity::GuidText() {
    return guidHook ? guidHook() : engine::StoredSettings::GetString("PlayerGUID");
}

void PlayerIdentity::SetName(const std::string& name) {
    if (setNameHook)
        setNameHook(name);
    else
        engine::StoredSettings::SetString("PlayerName", name);
}

}  // namespace game
