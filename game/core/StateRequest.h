// StateRequest: how a floor below the game states (a screen) asks for another game state, by name
// (StateNameDefine). The game manager listens and switches, synchronously.
#pragma once

#include <string>

#include "engine/ui/UIEvent.h"

namespace game {

// False, with an error line, when no game runs to answer.
bool RequestState(const std::string& name);
engine::UIEvent<const std::string&>& StateRequested();

}  // namespace game
