// MachineryItem: one step of a timer sequence: the pause before it, the mechanism that receives
// the signal and which signal it is.
#pragma once

#include <string>

#include "engine/core/Ref.h"
#include "engine/scene/TypeInfo.h"
#include "game/machinery/framework/MachineryDefine.h"

namespace game {

class BaseMachinery;

struct MachineryItem {
    ENGINE_RECORD_TYPE(MachineryItem)
    float inveral = 0.0f;  // seconds before this step's signal
    engine::Ref<BaseMachinery> machinery;
    ButtonMachineryMessage messageType = ButtonMachineryMessage::Push;
    std::string audioClip;  // kept for the template; the sequence plays no sound
};

}  // namespace game
