// The reset mechanisms: one that re-saves another instance's reset place when that instance enters
// it, one that resets and activates listed mechanisms with its part, one that resets listed
// mechanisms mid-play, and one that reveals hints after repeated failures.
#pragma once

#include <vector>

#include "engine/core/Ref.h"
#include "game/machinery/framework/BaseMachinery.h"

namespace engine {
class Collider;
class GameObject;
}  // namespace engine

namespace game {

class EnterSaveTransformMachinery : public BaseMachinery {
    ENGINE_COMPONENT(EnterSaveTransformMachinery)
public:
    engine::Ref<engine::GameObject> machineryInstance;

    void OnPartEnter() override;
    void ResetAsync() override;
    void Clear() override;
    void OnTriggerEnter(engine::Collider* other) override;

private:
    bool partEnterd = false;
};

class ResetAgentMachinery : public BaseMachinery {
    ENGINE_COMPONENT(ResetAgentMachinery)
public:
    std::vector<engine::Ref<BaseMachinery>> machineries;

    void OnInit(PartManager* mgr, PartEntity* pe) override;
    void ResetAsync() override;
    void Activate() override;
};

class ResetTargetsMachinery : public BaseMachinery {
    ENGINE_COMPONENT(ResetTargetsMachinery)
public:
    std::vector<engine::Ref<BaseMachinery>> machineries;

    void ButtonMachineryOpen();
    // Anything at all: bullets and free boxes too.
    void OnTriggerEnter(engine::Collider* other) override;

private:
    void ResetTargets();
};

class VisibleOnResetMachinery : public BaseMachinery {
    ENGINE_COMPONENT(VisibleOnResetMachinery)
public:
    int resetStepCount = 1;
    std::vector<engine::Ref<engine::GameObject>> visuallyObjects;
    std::vector<engine::Ref<engine::GameObject>> hidedObjects;

    void OnInit(PartManager* mgr, PartEntity* pe) override;
    void ResetAsync() override;
    void CheckMachineryValid(MachineryReport& report) override;

private:
    int stepCounter = 0;
    int resetCounter = -1;
};

}  // namespace game
