/*
 * Steers a crane head by pads and lets it grab, hold and drop one body. OnInit binds a trigger
 * proxy on the head and on the pad nodes it finds; player contact with a pad then steps the head
 * through MovePad, while a body entering the head goes through Entered into hold and is tweened to
 * targetPos. The push message releases the body. Apart from that, each physics step projects the
 * shadow marker below targetPos. The tween and hold act on the same body, so push, reset and clear
 * all kill the tween before touching hold.
 */
#include "game/machinery/suckers/ControllableSuckerMachinery.h"

#include <glm/geometric.hpp>

#include "engine/anim/Tweens.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/scene/TypeBuilder.h"
#include "game/machinery/framework/MachineryDefine.h"
#include "game/machinery/framework/MachineryMessages.h"
#include "game/machinery/framework/TriggerProxy.h"

namespace game {

ENGINE_REGISTER(ControllableSuckerMachinery, UniversalMachinery) {
    type.Field("targetTS", &ControllableSuckerMachinery::targetTS);
    type.Field("moveDistance", &ControllableSuckerMachinery::moveDistance);
    type.Field("targetPos", &ControllableSuckerMachinery::targetPos);
    type.Field("_Shadow", &ControllableSuckerMachinery::_Shadow);
    type.Field("minX", &ControllableSuckerMachinery::minX);
    type.Field("maxX", &ControllableSuckerMachinery::maxX);
    type.Field("minY", &ControllableSuckerMachinery::minY);
    type.Field("maxY", &ControllableSuckerMachinery::maxY);
    type.Field("minZ", &ControllableSuckerMachinery::minZ);
    type.Field("maxZ", &ControllableSuckerMachinery::maxZ);
    type.Handler(MachineryMessages::ButtonMachineryPush, &ControllableSuckerMachinery::ButtonMachineryPush);
}

namespace {
constexpr float kPullSeconds = 0.5f;
constexpr float kShadowRay = 50.0f;
constexpr float kShadowLift = 0.01f;

// The pad nodes: four under the mechanism's first child, up and down one level deeper.
engine::Transform* PadNode(engine::Transform* root, ControllableSuckerMachinery::Pad pad, const char* name) {
    // A missing level gives null, which lets OnInit skip the pad and CheckMachineryValid report
    // it.
    if (!root || root->childCount() == 0) return nullptr;
    engine::Transform* first = root->GetChild(0);
    if (pad == ControllableSuckerMachinery::Up || pad == ControllableSuckerMachinery::Down) {
        if (first->childCount() == 0) return nullptr;
        first = first->GetChild(0);
    }
    return first->Find(name);
}
}  // namespace

const char* ControllableSuckerMachinery::PadName(Pad pad) {
    // Indexed by Pad, so the order must match the enum; PadCount itself is out of range.
    static constexpr const char* names[PadCount] = {"TriggerMoveForward", "TriggerMoveBackward",
                                                    "TriggerMoveLeft",    "TriggerMoveRight",
                                                    "TriggerMoveUp",      "TriggerMoveDown"};
    return names[pad];
}

void ControllableSuckerMachinery::OnInit(PartManager* mgr, PartEntity* pe) {
    UniversalMachinery::OnInit(mgr, pe);
    // Reuses a proxy already on the node and adds one only where there is none; a null node gives
    // null, and the caller then skips the binding.
    auto proxyOn = [](engine::Transform* t) -> TriggerProxy* {
        if (!t) return nullptr;
        TriggerProxy* p = t->gameObject()->GetComponent<TriggerProxy>();
        return p ? p : t->gameObject()->AddComponent<TriggerProxy>();
    };
    if (engine::Transform* head = targetTS.Get()) {
        if (TriggerProxy* p = proxyOn(head->Find("TriggerProxy"))) {
            _triggerProxy = p;
            BindProxy(p, [this](engine::Collider* c) { Entered(c); });
        }
    }
    for (int i = 0; i < PadCount; ++i) {
        // Copied into the callback below, so each proxy keeps its own direction after the loop
        // moves on.
        const Pad pad = static_cast<Pad>(i);
        if (TriggerProxy* p = proxyOn(PadNode(transform(), pad, PadName(pad)))) {
            pads[i] = p;
            BindProxy(p, nullptr, [this, pad](engine::Collider* c) {
                if (MachineryTests::IsPlayer(c)) MovePad(pad);
            });
        }
    }
    shadowPos = glm::vec3(0.0f);
}

void ControllableSuckerMachinery::Activate() {
    UniversalMachinery::Activate();
}

void ControllableSuckerMachinery::CheckMachineryValid(MachineryReport& report) {
    if (!targetTS)
        report.Problem("targetTS", "is not set: the crane has no head");
    else if (!targetTS->Find("TriggerProxy"))
        report.Problem("targetTS", "the head has no child \"TriggerProxy\"");
    if (!targetPos) report.Problem("targetPos", "is not set");
    for (int i = 0; i < PadCount; ++i)
        if (!PadNode(transform(), static_cast<Pad>(i), PadName(static_cast<Pad>(i))))
            report.Problem("", std::string("no pad \"") + PadName(static_cast<Pad>(i)) + "\"");
}

void ControllableSuckerMachinery::MovePad(Pad pad) {
    engine::Transform* head = targetTS.Get();
    if (!head || !entity()) return;
    glm::vec3 p = head->localPosition();
    // The limit is tested before the step, so the head may pass it by one step.
    switch (pad) {
        case Forward:
            if (p.z <= maxZ) p.z += moveDistance;
            break;
        case Backward:
            if (p.z >= minZ) p.z -= moveDistance;
            break;
        case Left:
            if (p.x <= maxX) p.x += moveDistance;
            break;
        case Right:
            if (p.x >= minX) p.x -= moveDistance;
            break;
        case Up:
            if (p.y <= maxY) p.y += moveDistance;
            break;
        case Down:
            if (p.y >= minY) p.y -= moveDistance;
            break;
        default:
            break;
    }
    head->SetLocalPosition(p);
}

void ControllableSuckerMachinery::Entered(engine::Collider* other) {
    engine::Transform* head = targetTS.Get();
    // One object at a time: a crane already holding (or still remembering a dropped one that has
    // not left) grabs nothing more.
    if (!head || hold.holding()) return;
    engine::Rigidbody* rb = SuckerHold::FirstBody(other);
    // Only the remembered object itself is refused here; a different body passes, and its Grab
    // overwrites the memory.
    if (!rb || (hold.remembered() && rb->gameObject() == hold.objective.Get())) return;
    hold.Grab(rb, head);
    // The goal is read once, in world space, at the moment of the grab. Without targetPos the body
    // is still held, but nothing pulls it to a grab point.
    if (targetPos)
        tweenerAdsorb = OwnTween(
            engine::Tweens::Move(rb->gameObject()->transform(), targetPos->position(), kPullSeconds));
}

void ControllableSuckerMachinery::ButtonMachineryPush() {
    if (!hold.holding()) return;
    // Killed before the release, or the pull would go on moving a body that has been let go.
    tweenerAdsorb.Kill();
    hold.Release(false);
}

void ControllableSuckerMachinery::FixedUpdate() {
    CastShadow();
}

void ControllableSuckerMachinery::CastShadow() {
    engine::Transform* origin = targetPos.Get();
    engine::Transform* shadow = _Shadow.Get();
    if (!origin || !shadow) return;
    const std::uint32_t mask = ~(1u << static_cast<int>(ELayerDefine::Boss));
    engine::RaycastHit hit;
    // The ray follows the origin's own down axis and starts 0.05 along it, while the lift is along
    // world up: a hit at y 2 puts the marker at y 2.01.
    const glm::vec3 down = -origin->up();
    if (engine::Physics::Raycast(origin->position() + down * 0.05f, down, kShadowRay, mask, hit,
                                 engine::QueryTriggerInteraction::Ignore)) {
        shadowPos = hit.point + glm::vec3(0.0f, kShadowLift, 0.0f);
        shadow->SetPosition(shadowPos);
        if (!shadow->gameObject()->activeSelf()) shadow->gameObject()->SetActive(true);
    } else if (shadow->gameObject()->activeSelf()) {
        // With nothing in range the marker is hidden rather than left at its last spot; the next
        // hit shows it again.
        shadow->gameObject()->SetActive(false);
    }
}

void ControllableSuckerMachinery::ResetAsync() {
    tweenerAdsorb.Kill();
    // A restart must not leave a held box kinematic under the head: it goes back as found.
    hold.PutBack();
    UniversalMachinery::ResetAsync();
}

// Unlike ResetAsync this does not restore the body: hold only drops its references.
void ControllableSuckerMachinery::Clear() {
    tweenerAdsorb.Kill();
    hold.Forget();
    UniversalMachinery::Clear();
}

}  // namespace game
