// ButtonMachinery: the base of buttons and switches, the signal sources a ball operates. It owns
// the message pair it sends, its targets, the capture of a body at its centre and the delayed
// open or close step; push buttons and switches decide when these run.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include <glm/vec3.hpp>

#include "engine/anim/Tween.h"
#include "engine/core/Ref.h"
#include "game/machinery/buttons/TimerSet.h"
#include "game/machinery/framework/MachineryDefine.h"
#include "game/machinery/framework/UniversalMachinery.h"
#include "game/stage/ArticleManager.h"

namespace engine {
class Animator;
class Collider;
}  // namespace engine

namespace game {

class ButtonMachinery : public UniversalMachinery {
    ENGINE_COMPONENT(ButtonMachinery)
public:
    ButtonMachineryMessage messageType = ButtonMachineryMessage::Push;
    std::uint32_t mask = 0;
    engine::Ref<BaseMachinery> targetMachinery;
    std::vector<engine::Ref<BaseMachinery>> moreMachinery;
    SwitchButtonState startState = SwitchButtonState::Stoped;
    float delayTime = 0.0f;
    bool anyBall = false;
    bool disableCapture = false;
    bool boardcast = false;
    ArticleUseConditional articleConditional;

    virtual ButtonMachineryRecover overrideRecover() const { return ButtonMachineryRecover::Switch; }
    virtual void ResetAnimation();
    virtual void OnButtonOpen();
    virtual void OnButtonClose();
    virtual void EnableButton(bool) {}

    void OnInit(PartManager* mgr, PartEntity* pe) override;
    void Activate() override;
    void ResetAsync() override;
    void Clear() override;
    void OnDestroy() override;

    SwitchButtonState currentState() const { return state; }
    int counted() const { return triggerCounter; }
    bool capturing() const { return moveTween.IsActive(); }
    // Delayed steps still to run (open, close or release).
    int pendingSteps() const { return _steps.running(); }
    const glm::vec3& center() const { return centerPostion; }

protected:
    ButtonMachinery() = default;

    // Press and release of the button's volume, driven by push buttons.
    void DoTriggerEnter(engine::Collider* collider);
    void DoTriggerExit(engine::Collider* collider);
    bool acceptCollider(const engine::Collider* collider) const;
    // Uses up the article condition (always met when empty); false when the player lacks it.
    bool UseArticle();
    void Deliver(const char* message, bool receiverRequired);
    void Play(const char* stateName);
    // A step after `delay` seconds, run only while this button lives; kept so a reset stops it.
    void StartStep(float delay, std::function<void(ButtonMachinery&)> step);

    engine::Ref<engine::Animator> animator;
    SwitchButtonState state = SwitchButtonState::Stoped;
    int triggerCounter = 0;
    glm::vec3 centerPostion{0.0f, 0.51f, 0.0f};

private:
    void OnCaptureEnd(engine::Collider* collider);
    void RemoveTweenAndTimer();

    engine::Tween moveTween;
    TimerHandle recoverTimer;  // the latest delayed step
    TimerSet _steps;           // every delayed step not yet run
};

}  // namespace game
