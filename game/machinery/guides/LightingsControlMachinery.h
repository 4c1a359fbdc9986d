// LightingsControlMachinery: counts hits or signals on a row of lights (or covers that hide to show
// a lit slot), lights one slot per so many counts, and signals its targets when the row becomes
// full and when it stops being full. With lights, each active child of `lightParent` is a slot,
// lit by showing its own children.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/Value.h"
#include "game/machinery/framework/BaseMachinery.h"
#include "game/machinery/framework/MachineryDefine.h"

namespace engine {
class Collider;
class GameObject;
class Transform;
}  // namespace engine

namespace game {

class LightingsControlMachinery : public BaseMachinery {
    ENGINE_COMPONENT(LightingsControlMachinery)
public:
    ButtonMachineryMessage messageType = ButtonMachineryMessage::Push;
    std::uint32_t mask = 0;
    engine::Ref<BaseMachinery> targetMachinery;
    std::vector<engine::Ref<BaseMachinery>> moreMachinery;
    engine::Ref<engine::Transform> lightParent;
    std::vector<engine::Ref<engine::Transform>> hides;
    std::int32_t perLightNeedCount = 1;
    bool exitSubtract = false;
    bool showUI = false;
    std::function<void(int remaining, int maximum)> OnValueChanged;

    void OnInit(PartManager* mgr, PartEntity* pe) override;
    void ResetAsync() override;
    void OnDisable() override;
    void CheckMachineryValid(MachineryReport& report) override;
    void OnTriggerEnter(engine::Collider* other) override;
    void OnTriggerExit(engine::Collider* other) override;

    void ButtonMachinerySummator(const engine::Value& value);
    void ButtonMachinerySubtracter(const engine::Value& value);
    void ButtonMachineryIncrement() { AddCount(1); }
    void ButtonMachineryDecrement() { AddCount(-1); }
    void ButtonMachineryOpen() { AddCount(1); }
    void ButtonMachineryClose() { AddCount(-1); }

    void AddCount(int v);
    int count() const { return _count; }
    int maxCount() const { return _maxCount; }
    int litSlots() const;

private:
    int SlotCount() const;
    void SetSlot(int index, bool on);
    void Send(bool open);
    static int SignedCount(const engine::Value& value);

    std::int32_t _count = 0;
    std::int32_t _maxCount = 0;
    std::vector<engine::Ref<engine::GameObject>> lights;
};

}  // namespace game
