// RoadSinkMachinery: a road that plays its whole animation as one timed sequence when the ball
// arrives or a signal comes: pieces fly apart (Destroy), fly into place (Restore), or fly into
// place and fall again after a stay (RestoreFall), one after another.
#pragma once

#include "engine/anim/Tween.h"
#include "game/mechanisms/roads/RoadAnimateMachinery.h"

namespace game {

class RoadSinkMachinery : public RoadAnimateMachinery {
    ENGINE_COMPONENT(RoadSinkMachinery)
public:
    SinkStyle sinkStyle = SinkStyle::Destroy;
    bool skipBuild = false;  // leave the pieces as they are on activation and on close

    SinkStyle internalSinkStyle() const override { return sinkStyle; }

    void OnInit(PartManager* mgr, PartEntity* pe) override;
    void Activate() override;
    void ResetAsync() override;
    void Clear() override;
    void OnTriggerEnter(engine::Collider* other) override;
    void StartAnimation();
    void StopAnimation();
    void CheckMachineryValid(MachineryReport& report) override;

    bool complete() const { return _complete; }
    bool playing() const { return seq.IsActive(); }

private:
    engine::Tween seq;
    bool _complete = false;
    bool _initialised = false;
};

}  // namespace game
