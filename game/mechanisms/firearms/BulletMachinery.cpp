/*
 * Decides what a bullet's hit does by the layer of the object it struck. For a ball,
 * OnCollisionEnter first works out a push from the ball's mass and the contact point, then checks
 * whether the hit is deadly; for a boss it sends a message. Any struck object, a wall included,
 * then starts the count in deactiveSteps, which FixedUpdate runs down to switch the bullet off.
 * The bullet is deactivated rather than destroyed, and OnEnable clears the count for its next
 * flight.
 */
#include "game/mechanisms/firearms/BulletMachinery.h"

#include <cmath>

#include <glm/geometric.hpp>

#include "engine/core/Log.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Messages.h"
#include "engine/scene/Transform.h"
#include "engine/scene/TypeBuilder.h"
#include "game/ball/BallAttribute.h"
#include "game/ball/BallEntity.h"
#include "game/data/LanguageDefine.h"
#include "game/data/LanguageManager.h"
#include "game/data/StageHooks.h"
#include "game/mechanisms/firearms/FailWarning.h"
#include "game/mechanisms/firearms/FirearmMath.h"
#include "game/stage/StageManager.h"

namespace game {

ENGINE_REGISTER(BulletMachinery, engine::Behaviour) {
    type.Field("bulletHit", &BulletMachinery::bulletHit);
    type.Field("deathMode", &BulletMachinery::deathMode);
    type.Field("anyBall", &BulletMachinery::anyBall);
    type.Field("damageBoss", &BulletMachinery::damageBoss);
    type.Field("damageMessage", &BulletMachinery::damageMessage);
    type.Field("speedExchange", &BulletMachinery::speedExchange);
    type.Field("fireDirection", &BulletMachinery::fireDirection);
}

namespace {
// The warning a deadly shot gives before the part fails.
constexpr float kDeathWarning = 3.0f;
}  // namespace

// Tests the limits from the heavier kind down, which works as long as Stone's limit lies above
// Wood's. A mass exactly on a limit counts as the heavier kind, and whatever is below Wood's
// limit, zero included, counts as Paper.
std::pair<EBallType, float> BulletMachinery::ConjectureBallTypeByMass(float mass) {
    if (mass >= BallAttribute::Stone.DelimitationMass) return {EBallType::Stone, BallAttribute::Stone.Mass};
    if (mass >= BallAttribute::Wood.DelimitationMass) return {EBallType::Wood, BallAttribute::Wood.Mass};
    return {EBallType::Paper, BallAttribute::Paper.Mass};
}

void BulletMachinery::OnCollisionEnter(const engine::Collision& collision) {
    engine::GameObject* other = collision.gameObject;
    if (!other) return;
    const int layer = other->layer();
    if (layer == static_cast<int>(ELayerDefine::UserBall) ||
        layer == static_cast<int>(ELayerDefine::FreeBall)) {
        // A ball collider without a body of its own takes no push, yet its death still counts.
        if (engine::Rigidbody* body = collision.rigidbody) {
            auto [kind, referenceMass] = ConjectureBallTypeByMass(body->mass);
            DoKineticEnergyExchange(kind, referenceMass, body, collision);
        }
        BallEntity* current = IStagePlay::HasInstance() ? StageManager::inst().currentBall() : nullptr;
        const bool isCurrent = current && current->gameObject() == other;
        // The ball in play is killed whatever its layer and whatever anyBall says. Another ball
        // needs both the UserBall layer and anyBall, so a FreeBall that is not the current one is
        // pushed but causes no failure.
        if (isCurrent || (layer == static_cast<int>(ELayerDefine::UserBall) && anyBall)) DoForceDeath();
    } else if (layer == static_cast<int>(ELayerDefine::Boss) && damageBoss) {
        DoDamageBoss(other);
    }
    DoDeactiveOnHit(false);
}

void BulletMachinery::PlayHit() {
    if (!bulletHit.empty() && StageHooks::playEffectAtPosition)
        StageHooks::playEffectAtPosition(bulletHit, transform()->position(), false, 0.0f, 60);
}

// The push runs along the line from the ball's centre to the contact, scaled by the table entry
// for the kind, by how squarely the shot hits and by the ball's mass. The sound comes before the
// checks, so a hit that ends up pushing nothing is still heard.
void BulletMachinery::DoKineticEnergyExchange(EBallType kind, float referenceMass, engine::Rigidbody* ball,
                                              const engine::Collision& collision) {
    PlayHit();
    auto* own = gameObject()->GetComponentInChildren<engine::Rigidbody>();
    if (!own || own->isKinematic || !ball) return;
    // Bullets of the plain guns carry no table (or a short one): they push nothing.
    const auto index = static_cast<std::size_t>(kind);
    if (index >= speedExchange.size()) return;
    if (collision.contacts.empty()) return;
    const engine::ContactPoint& contact = collision.contacts.front();

    // The contact's own normal serves just for balls without a sphere collider; with one, the
    // direction is taken from the geometry below.
    glm::vec3 n = contact.normal;
    auto* sphere = dynamic_cast<engine::SphereCollider*>(collision.collider);
    if (!sphere) sphere = ball->gameObject()->GetComponent<engine::SphereCollider>();
    if (sphere) {
        // The radius as set, unscaled: the ball templates stand at scale 1, so it is the real one.
        const glm::vec3 v = contact.point - ball->position();
        const float lenSq = glm::dot(v, v);
        // Goes on only for a contact point strictly inside the sphere: with a radius of 0.5, a
        // point 0.48 from the centre pushes, one at 0.5 does not.
        if (lenSq >= sphere->radius * sphere->radius) return;
        if (lenSq < FirearmMath::kNearZero * FirearmMath::kNearZero) return;
        n = v / std::sqrt(lenSq);
    }
    if (FirearmMath::NearZero(n)) return;
    n = glm::normalize(n);

    // The direction set by the gun is preferred, because the bullet's velocity may already have
    // been changed by this very collision.
    glm::vec3 s = fireDirection;
    if (glm::dot(s, s) <= FirearmMath::kNearZero) s = own->velocity();
    // A shot stopped dead by the collision has no direction left to push along.
    if (FirearmMath::NearZero(s)) return;
    s = glm::normalize(s);

    const float ballMass = ball->mass > 0.0f ? ball->mass : 0.0001f;
    // The push is a velocity change, which ignores mass, so the mass enters here. A ball four
    // times as heavy as the reference gets half the speed, which is the same kinetic energy.
    const float k = std::sqrt(referenceMass / ballMass);
    // n appears twice, so its sign cancels out. With s = (1,0,0) and n = (-1,0,0) the dot product
    // is -1 and the ball is pushed along +x, away from the gun. A hit 60 degrees off that line
    // gives half the push, still along n.
    const glm::vec3 change = n * speedExchange[index] * glm::dot(n, s) * k;
    ball->AddForce(change, engine::ForceMode::VelocityChange);
}

// prepareFailure is shared through the stage, so when several deadly bullets hit, the first one
// shows the warning and the rest return here.
void BulletMachinery::DoForceDeath() {
    if (!deathMode || !IStagePlay::HasInstance()) return;
    StageManager& stage = StageManager::inst();
    if (stage.prepareFailure) return;
    stage.prepareFailure = true;
    const std::string text = LanguageManager::inst().GetText(LanguageDefine::Names::DeathByShooting);
    ShowFailWarning(FailureReason::Death, kDeathWarning, text);
}

// A damageMessage without a name gives the sound alone. The send does not require a receiver, so a
// boss without a handler for it is accepted.
void BulletMachinery::DoDamageBoss(engine::GameObject* boss) {
    PlayHit();
    const char* name = ButtonMachineryMessageName(damageMessage, true);
    if (!name || !boss) return;
    engine::SendMessage(boss, name, engine::Value(1), engine::SendMessageOptions::DontRequireReceiver);
}

// A second hit while the count is pending does not restart it, so repeated contacts cannot keep
// the bullet alive.
void BulletMachinery::DoDeactiveOnHit(bool immediate) {
    if (immediate) {
        deactiveSteps = 0;
        gameObject()->SetActive(false);
        return;
    }
    // The bullet lives through one more physics step after its hit: it goes out at the start of
    // the next one, before that step's simulation.
    if (deactiveSteps == 0) deactiveSteps = 1;
}

void BulletMachinery::FixedUpdate() {
    // A count of 0 returns before the decrement, so an idle bullet never goes negative. A pending
    // 1 drops to 0 and falls through to the deactivation.
    if (deactiveSteps <= 0 || --deactiveSteps > 0) return;
    gameObject()->SetActive(false);
}

}  // namespace game
