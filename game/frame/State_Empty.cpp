// The state that does nothing.
#include "game/frame/State_Empty.h"

#include "game/core/StateNameDefine.h"

namespace game {

std::string State_Empty::Name() const {
    return StateNameDefine::Empty;
}

}  // namespace game
