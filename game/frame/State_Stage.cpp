#include "game/frame/State_Stage.h"

namespace game {

void State_Stage::Enter(const std::vector<engine::Value>&) {}
void State_Stage::Exit() {}

}  // namespace game
