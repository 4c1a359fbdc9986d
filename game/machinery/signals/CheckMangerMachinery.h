// CheckMangerMachinery: a sum check. Sources add and remove bits of a mask; every input answers one
// message to the target: the open name while the sum is at or above the target sum, the close name
// while it is below.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>

#include "engine/core/Ref.h"
#include "engine/core/Value.h"
#include "game/machinery/framework/MachineryDefine.h"
#include "game/machinery/framework/UniversalMachinery.h"

namespace game {

class CheckMangerMachinery : public UniversalMachinery {
    ENGINE_COMPONENT(CheckMangerMachinery)
public:
    static constexpr std::array<const char*, 3> ButtonMachineryOpenMessageNames = {
        "ButtonMachineryPush", "ButtonMachineryOpen", "ButtonMachineryClose"};
    static constexpr std::array<const char*, 3> ButtonMachineryCloseMessageNames = {
        "ButtonMachineryPush", "ButtonMachineryClose", "ButtonMachineryOpen"};

    ButtonMachineryMessage messageType = ButtonMachineryMessage::Push;
    engine::Ref<BaseMachinery> targetMachinery;
    float targetSum = 0.0f;

    void ResetAsync() override;
    void CheckMachineryValid(MachineryReport& report) override;

    void ButtonMachinerySummator(engine::Mask mask);
    void ButtonMachinerySubtracter(engine::Mask mask);

    std::uint32_t currentSum() const { return sum; }
    bool reached() const { return isActivity; }

protected:
    // Sends the open or close name at `messageType` with `value`; a bad message type is logged.
    void SendResult(bool open, const engine::Value& value);

    std::uint32_t sum = 0;
    bool isActivity = false;
};

}  // namespace game
