/*
 * Keeps one switch, Open, that decides whether the wind pushes, shows and animates. OnInit
 * remembers its configured value, messages change it when MachineryControl allows, and ResetAsync
 * puts it back. After each of these changes UpdateFanState has to run to bring the visuals in
 * line, while OnTriggerStay reads Open directly.
 */
#include "game/mechanisms/forces/FanControlMahinery.h"

#include "engine/anim/Animator.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/scene/TypeBuilder.h"
#include "game/machinery/framework/AnimatorProxy.h"
#include "game/machinery/framework/MachineryDefine.h"
#include "game/mechanisms/forces/FanMachinery.h"

namespace game {

ENGINE_REGISTER(FanControlMahinery, UniversalMachinery) {
    type.Field("DefaultForce", &FanControlMahinery::DefaultForce);
    type.Field("OnlyBall", &FanControlMahinery::OnlyBall);
    type.Field("MachineryControl", &FanControlMahinery::MachineryControl);
    type.Field("Open", &FanControlMahinery::Open);
    type.Field("BallTakeEffect", &FanControlMahinery::BallTakeEffect);
    type.Handler(MachineryMessages::ButtonMachineryOpen, &FanControlMahinery::ButtonMachineryOpen);
    type.Handler(MachineryMessages::ButtonMachineryClose, &FanControlMahinery::ButtonMachineryClose);
}

void FanControlMahinery::OnInit(PartManager* mgr, PartEntity* pe) {
    UniversalMachinery::OnInit(mgr, pe);
    if (gameObject()->GetComponent<engine::Animator>()) fanAni = AnimatorProxy::Get(gameObject());
    // Found by its path in the model; if no such node exists the ref stays empty and the fan works
    // without visible wind.
    if (engine::Transform* wind = transform()->Find("m02_box_titaniumalloy_44_A/fan_wind"))
        particle = wind->gameObject();
    // Taken before a message can change Open, since ResetAsync restores the fan from it.
    initialState = Open;
    UpdateFanState();
}

void FanControlMahinery::ResetAsync() {
    UniversalMachinery::ResetAsync();
    Open = initialState;
    UpdateFanState();
}

void FanControlMahinery::Activate() {
    UniversalMachinery::Activate();
    if (Open) FanMachinery::PlayWindSound(transform());
}

void FanControlMahinery::ButtonMachineryOpen() {
    // Without MachineryControl the fan ignores messages and keeps its configured state.
    if (!MachineryControl) return;
    Open = true;
    UpdateFanState();
}

void FanControlMahinery::ButtonMachineryClose() {
    if (!MachineryControl) return;
    Open = false;
    UpdateFanState();
}

void FanControlMahinery::UpdateFanState() {
    if (engine::GameObject* wind = particle.Get()) wind->SetActive(Open);
    if (AnimatorProxy* ani = fanAni.Get()) ani->PlayAnimation(Open ? "fan_fast" : "Empty", 0, 0.0f);
    _fanAudioPlaying = Open;
}

void FanControlMahinery::OnTriggerStay(engine::Collider* other) {
    if (!Open || !other) return;
    // With OnlyBall set, just the ball is pushed, and only if BallTakeEffect is on, so OnlyBall
    // without it pushes nothing. With OnlyBall off, other bodies are pushed and BallTakeEffect
    // decides for the ball alone.
    bool ball = MachineryTests::IsBall(other);
    if (OnlyBall) {
        if (!ball || !BallTakeEffect) return;
    } else if (ball && !BallTakeEffect) {
        return;
    }
    engine::Rigidbody* body = other->attachedRigidbody();
    if (!body) return;
    // The height comes from the rigidbody, not from the collider that touched the volume.
    body->AddForce(FanMachinery::FanForce(transform(), DefaultForce, body->position().y));
}

}  // namespace game
