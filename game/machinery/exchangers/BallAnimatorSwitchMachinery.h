// BallAnimatorSwitchMachinery: a kind-changing station with a show. The ball is drawn to the
// centre, the station's animation plays, and its events replace the ball ("OnSwitchBall") and
// let the new one roll on ("OnComplete"). Without an animator the change happens at once.
#pragma once

#include <string>

#include "engine/anim/Tween.h"
#include "engine/core/Ref.h"
#include "engine/render/Material.h"
#include "game/machinery/framework/UniversalMachinery.h"

namespace engine {
class Collider;
class Transform;
}  // namespace engine

namespace game {

class AnimatorProxy;
class BallEntity;
class TriggerProxy;

class BallAnimatorSwitchMachinery : public UniversalMachinery {
    ENGINE_COMPONENT(BallAnimatorSwitchMachinery)
public:
    static constexpr float kMoveSeconds = 0.5f;

    engine::Ref<BallEntity> ballEntity;
    engine::MaterialPtr ballMaterial;
    engine::Ref<engine::Transform> CenterPointTs;
    std::string clipName;

    void OnInit(PartManager* mgr, PartEntity* pe) override;
    void ResetAsync() override;
    void Clear() override;
    void OnDestroy() override;

    // Animation events.
    void OnSwitchBall();
    void OnComplete();
    void OnPlayEffectMusic();
    void OnPlayLightEffectMusic();

private:
    void OnProxyEnter(engine::Collider* other);
    void Arrived();
    void StopMove();
    bool HasAnimator() const;

    engine::Ref<TriggerProxy> _tiggerProxy;
    engine::Ref<AnimatorProxy> animatorProxy;
    engine::Tween _moveTween;
};

}  // namespace game
