// BulletMachinery: on the root of a bullet, decides what its hit does: a push on a ball that depends
// on the ball's kind (by its mass), the ball's death when the gun is deadly, a counting message to
// a boss; the bullet is put out one physics step after its first hit.
#pragma once

#include <utility>
#include <vector>

#include <glm/vec3.hpp>

#include "engine/scene/Component.h"
#include "game/ball/EBallType.h"
#include "game/machinery/framework/MachineryDefine.h"

namespace engine {
class Rigidbody;
struct Collision;
}  // namespace engine

namespace game {

class BulletMachinery : public engine::Behaviour {
    ENGINE_COMPONENT(BulletMachinery)
public:
    std::string bulletHit;  // effect sound played where the bullet hits
    bool deathMode = false;
    bool anyBall = false;
    bool damageBoss = false;
    ButtonMachineryMessage damageMessage = ButtonMachineryMessage::Increment;
    // Velocity change by ball kind, indexed by EBallType; empty when the gun set none (then no push).
    std::vector<float> speedExchange;
    glm::vec3 fireDirection{0.0f};
    // Runtime: physics steps left before a hit bullet goes out (0: none pending). A count rather
    // than a timer, so that a hit costs no allocation.
    int deactiveSteps = 0;

    // The kind a ball of this mass counts as, and that kind's reference mass.
    static std::pair<EBallType, float> ConjectureBallTypeByMass(float mass);

    void OnCollisionEnter(const engine::Collision& collision) override;
    // A pooled bullet flies again: nothing of its last hit is pending.
    void OnEnable() override { deactiveSteps = 0; }
    void FixedUpdate() override;

    void DoKineticEnergyExchange(EBallType kind, float referenceMass, engine::Rigidbody* ball,
                                 const engine::Collision& collision);
    void DoForceDeath();
    void DoDamageBoss(engine::GameObject* boss);
    void DoDeactiveOnHit(bool immediate);

private:
    void PlayHit();
};

}  // namespace game
