// RoadGatherMachinery: a road whose pieces fly into place one by one, in order, as the ball comes
// near each of them (and may fall again behind it). A piece reached before its predecessor waits
// for it; then it and the waiting pieces that follow without a gap are scheduled together.
#pragma once

#include <map>

#include "engine/anim/Tween.h"
#include "game/mechanisms/roads/RoadAnimateMachinery.h"

namespace game {

class RoadGatherMachinery : public RoadAnimateMachinery {
    ENGINE_COMPONENT(RoadGatherMachinery)
public:
    float Distance = 2.5f;     // horizontal reach of the ball
    bool restoreFall = false;  // placed pieces fall again

    SinkStyle internalSinkStyle() const override { return SinkStyle::RestoreFall; }

    void OnInit(PartManager* mgr, PartEntity* pe) override;
    void ResetAsync() override;
    void Clear() override;
    void Update() override;
    void OnTriggerEnter(engine::Collider* other) override;
    void ButtonMachineryOpen();
    void AddTrans(engine::Transform* piece);
    // Whether `node` is the group node of one of the roots.
    bool Contain(engine::Transform* node) const;
    void CheckMachineryValid(MachineryReport& report) override;

    bool complete() const { return _complete; }
    bool gathering() const { return update; }
    int currentIndex() const { return curIndex; }

private:
    void KillSequences();
    std::map<int, engine::Ref<engine::Transform>> tempChild;
    std::map<int, engine::Tween> childMoveSequences;
    bool _complete = false;
    bool update = false;
    int curIndex = -1;
    double allDelayTime = 0.0;
};

}  // namespace game
