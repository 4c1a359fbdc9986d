// CheckBoxCollderMachinery: a pad that tells a sum check when its one object arrives on it (adding
// its mask bit) and when it leaves (removing it).
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>

#include "engine/core/Ref.h"
#include "engine/core/Value.h"
#include "game/machinery/framework/MachineryDefine.h"
#include "game/machinery/framework/UniversalMachinery.h"

namespace engine {
class Collider;
class Transform;
}  // namespace engine

namespace game {

class CheckBoxCollderMachinery : public UniversalMachinery {
    ENGINE_COMPONENT(CheckBoxCollderMachinery)
public:
    static constexpr std::array<const char*, 2> ButtonMachineryOpenMessageNames = {
        "ButtonMachinerySummator", "ButtonMachinerySubtracter"};
    static constexpr std::array<const char*, 2> ButtonMachineryCloseMessageNames = {
        "ButtonMachinerySubtracter", "ButtonMachinerySummator"};

    ButtonMachineryMessage messageType = ButtonMachineryMessage::Push;
    engine::Ref<engine::Transform> targetTS;
    engine::Ref<BaseMachinery> targetMachinery;
    std::uint32_t mask = 0;

    void OnTriggerEnter(engine::Collider* other) override;
    void OnTriggerExit(engine::Collider* other) override;
    void CheckMachineryValid(MachineryReport& report) override;

protected:
    bool IsTarget(const engine::Collider* other) const;
    virtual void OnTargetEnter();
    virtual void OnTargetLeave();
    // Broadcasts the pad's open or close name to the target; a bad message type is logged.
    void SendToTarget(bool open, const engine::Value& value);
};

}  // namespace game
