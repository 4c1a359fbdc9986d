#include "game/frame/State_Main.h"

namespace game {

void State_Main::Enter(const std::vector<engine::Value>&) {}
void State_Main::Exit() {}

}  // namespace game
