// CheckOrderMangerMachinery: an order check. When the player rolls into its volume it lights its
// lights one by one in a shuffled order; the player must then place objects on the paired pads in
// that order. Only the right order, complete, opens the target.
#pragma once

#include <map>
#include <vector>

#include <glm/vec2.hpp>

#include "game/machinery/buttons/TimerSet.h"
#include "game/machinery/signals/CheckMangerMachinery.h"

namespace engine {
class Collider;
class GameObject;
class Transform;
}  // namespace engine

namespace game {

class CheckOrderColliderMachinery;

class CheckOrderMangerMachinery : public CheckMangerMachinery {
    ENGINE_COMPONENT(CheckOrderMangerMachinery)
public:
    std::vector<engine::Ref<engine::Transform>> CheckTS;
    // One light per pad, paired by index. A light is on while its first child (the glow) is shown.
    std::vector<engine::Ref<engine::GameObject>> lightList;
    float interval = 1.0f;

    void OnInit(PartManager* mgr, PartEntity* pe) override;
    void Activate() override;
    void ResetAsync() override;
    void Clear() override;
    void OnDestroy() override;
    void Update() override;
    void OnTriggerEnter(engine::Collider* other) override;
    void CheckMachineryValid(MachineryReport& report) override;

    void ButtonMachinerySummator(glm::vec2 padAndId);
    void ButtonMachinerySubtracter(glm::vec2 padAndId);

    bool showFinished() const { return lightFinish; }
    int nextExpected() const { return mark; }
    bool inOrder() const { return isRight; }
    // The pad that lights up `rank`-th in the show (null before the first show or out of range).
    CheckOrderColliderMachinery* PadAtRank(int rank) const;
    static void SetLightOn(engine::GameObject* light, bool on);

private:
    void StartShow();
    void StopTimers();
    // Pads and lights that pair up: the shorter of the two lists.
    std::size_t pairCount() const;

    engine::Ref<engine::Collider> boxCollider;
    bool lightFinish = false;
    TimerSet timers;
    std::vector<engine::Ref<CheckOrderColliderMachinery>> checkList;
    std::map<engine::GameObject*, engine::Ref<CheckOrderColliderMachinery>> dic;
    int mark = 0;
    bool isRight = true;
    int errorID = 0;
};

}  // namespace game
