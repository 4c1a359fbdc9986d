// BallSwitchMachinery: a station that changes the kind of the player's ball. The ball rolling in is
// drawn to the centre and replaced by a ball of the station's kind; a ball of that kind already
// rolls through untouched.
#pragma once

#include "engine/anim/Tween.h"
#include "engine/core/Ref.h"
#include "game/machinery/framework/UniversalMachinery.h"

namespace engine {
class Collider;
class Transform;
}  // namespace engine

namespace game {

class BallEntity;
class TriggerProxy;

class BallSwitchMachinery : public UniversalMachinery {
    ENGINE_COMPONENT(BallSwitchMachinery)
public:
    static constexpr float kMoveSeconds = 0.5f;

    engine::Ref<BallEntity> ballEntity;
    engine::Ref<engine::Transform> CenterPointTs;

    void OnInit(PartManager* mgr, PartEntity* pe) override;
    void ResetAsync() override;
    void Clear() override;
    void OnDestroy() override;

    bool switching() const { return _moveTween.IsActive(); }

private:
    void OnProxyEnter(engine::Collider* other);
    void Arrived();
    void StopMove();

    engine::Ref<TriggerProxy> _tiggerProxy;
    engine::Tween _moveTween;
};

// Shared by the kind changers: the current ball when `other` is it, tagged "Ball", a template is
// set and its kind differs from the template's; null otherwise.
BallEntity* BallToChange(const engine::Collider* other, const BallEntity* ballTemplate);
// The world point a changed ball is drawn to: the centre node, or the station itself.
glm::vec3 ChangeCenter(const engine::Transform* center, const engine::Transform* station);
// A new live copy of a ball template (not yet the stage's).
BallEntity* NewBallFrom(const BallEntity* ballTemplate);
// The proxy on the child "TriggerProxy", added when missing; null without that child.
TriggerProxy* ChildTriggerProxy(engine::Transform* station);

}  // namespace game
