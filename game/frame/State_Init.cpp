#include "game/frame/State_Init.h"

namespace game {

void State_Init::Enter(const std::vector<engine::Value>&) {}
void State_Init::Exit() {}

}  // namespace game
