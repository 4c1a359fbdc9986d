// PlayerIdentity: the player's name and GUID as the leaderboard needs them. The game manager lives
// on a higher floor; it installs hooks here so that a name typed on the leaderboard reaches it.
// Without hooks the stored settings ("PlayerName", "PlayerGUID") answer.
#pragma once

#include <functional>
#include <string>

namespace game {

struct PlayerIdentity {
    static std::function<std::string()> nameHook;
    static std::function<std::string()> guidHook;  // the hyphenated lower-case form
    static std::function<void(const std::string&)> setNameHook;

    static std::string Name();
    static std::string GuidText();
    static void SetName(const std::string& name);
};

}  // namespace game
