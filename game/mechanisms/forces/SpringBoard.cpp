/*
 * Gives a colliding body an impulse along the board's up axis; hits arrive through this object's
 * own OnCollisionEnter or through a proxy on the instance, and both paths end in Spring.
 */
#include "game/mechanisms/forces/SpringBoard.h"

#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/scene/TypeBuilder.h"
#include "game/machinery/framework/TriggerProxy.h"

namespace game {

ENGINE_REGISTER(SpringBoard, UniversalMachinery) {
    type.Field("springForce", &SpringBoard::springForce);
}

void SpringBoard::OnInit(PartManager* mgr, PartEntity* pe) {
    UniversalMachinery::OnInit(mgr, pe);
    // The board is the instance: its collisions reach the mechanism through a proxy.
    engine::GameObject* instance = machineryInstance.Get();
    // If the instance is this very object, OnCollisionEnter already receives its hits, and a proxy
    // on top could spring the body twice.
    if (!instance || instance == gameObject() || !instance->GetComponent<engine::Collider>()) return;
    CollisionProxy* proxy = instance->GetComponent<CollisionProxy>();
    // An existing proxy is reused, so running OnInit again does not stack components.
    if (!proxy) proxy = instance->AddComponent<CollisionProxy>();
    BindProxy(proxy, [this](const engine::Collision& collision) { Spring(collision); });
}

void SpringBoard::OnCollisionEnter(const engine::Collision& collision) {
    Spring(collision);
}

void SpringBoard::Spring(const engine::Collision& collision) {
    if (!collision.rigidbody) return;
    engine::GameObject* instance = machineryInstance.Get();
    engine::Transform* board = instance ? instance->transform() : transform();
    // The impulse ignores the impact speed and adds to the velocity the body already has. Mass
    // counts: an impulse of 10 changes the velocity of a body of mass 2 by 5.
    collision.rigidbody->AddForce(board->up() * springForce, engine::ForceMode::Impulse);
}

}  // namespace game
