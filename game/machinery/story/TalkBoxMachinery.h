// TalkBoxMachinery: starts a talk when the current ball (of an accepted kind) enters or touches it,
// or on a push or open message; when the talk ends it tells its mechanisms, or passes the stage.
#pragma once

#include <vector>

#include "game/machinery/framework/BaseMachinery.h"
#include "game/machinery/framework/MachineryDefine.h"

namespace game {

class TalkBoxMachinery : public BaseMachinery {
    ENGINE_COMPONENT(TalkBoxMachinery)
public:
    int talkID = -1;  // 0 or less disables the box
    bool once = true;
    // With `once` false: once per attempt (the volume is off after the talk until the next reset).
    bool resetOnce = false;
    float speed = 0.4f;
    bool disableBlur = false;
    bool endStage = false;  // pass the stage when the talk ends
    int ballTypes = 15;     // bit n accepts ball kind n
    ButtonMachineryMessage messageType = ButtonMachineryMessage::Open;
    std::vector<engine::Ref<BaseMachinery>> notifyMachinery;

    int excuteCount() const { return _excuteCount; }
    bool isTalking() const { return _isTalking; }

    void ResetAsync() override;
    void OnTriggerEnter(engine::Collider* other) override;
    void OnCollisionEnter(const engine::Collision& collision) override;
    void ButtonMachineryPush();
    void ButtonMachineryOpen();
    void CheckMachineryValid(MachineryReport& report) override;

private:
    bool Available() const;
    void BallArrived(engine::GameObject* object);
    void StartTalk();
    void TalkEnded(bool interrupt);
    void SetOwnColliderEnabled(bool enabled);

    // Never reset: a box with `once` talks a single time per stage visit, failures included.
    int _excuteCount = 0;
    bool _isTalking = false;
};

}  // namespace game
