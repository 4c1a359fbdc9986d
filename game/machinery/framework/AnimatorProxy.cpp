/*
 * Forwards calls to the object's animator and does nothing, or returns default values, when there
 * is none. Bind must run before the forwarding works; both Get and Awake call it, and the first
 * call wins. It finds the animator and records the starting state that ResetAnimation later plays.
 */
#include "game/machinery/framework/AnimatorProxy.h"

#include "engine/anim/AnimatorController.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/TypeBuilder.h"

namespace game {

ENGINE_REGISTER(AnimatorProxy, engine::Behaviour) {}

AnimatorProxy* AnimatorProxy::Get(engine::GameObject* sceneObject) {
    if (!sceneObject) return nullptr;
    AnimatorProxy* proxy = sceneObject->GetComponent<AnimatorProxy>();
    if (!proxy) proxy = sceneObject->AddComponent<AnimatorProxy>();
    // Binds at once instead of relying on Awake, so the caller can use the proxy straight away.
    proxy->Bind();
    return proxy;
}

void AnimatorProxy::Awake() {
    Bind();
}

void AnimatorProxy::Bind() {
    if (_bound) return;
    // Set before the lookup, so an object without an animator is searched only once; an animator
    // added later is not picked up.
    _bound = true;
    animator = gameObject()->GetComponent<engine::Animator>();
    // The hash is taken at the first binding, so the proxy should be made before another state is
    // played, or a reset would return to that one.
    if (auto* a = animator.Get()) StartStateHash = a->GetCurrentAnimatorStateInfo(0).shortNameHash;
}

void AnimatorProxy::Pause() {
    // Disabling the animator leaves its speed value alone, so Resume continues at the speed last
    // set.
    if (auto* a = animator.Get()) a->SetEnabled(false);
}

void AnimatorProxy::Resume() {
    if (auto* a = animator.Get()) a->SetEnabled(true);
}

void AnimatorProxy::SetAnimatorSpeed(float speed) {
    if (auto* a = animator.Get()) a->speed = speed;
}

void AnimatorProxy::PlayAnimation(const std::string& stateName, int layer, float normalizedTime) {
    if (auto* a = animator.Get()) a->Play(stateName, layer, normalizedTime);
}

void AnimatorProxy::PlayAnimationCorssFade(const std::string& stateName, float fadeTime, int layer) {
    if (auto* a = animator.Get()) a->CrossFade(stateName, fadeTime, layer);
}

void AnimatorProxy::SetAnimatorBool(const std::string& name, bool value) {
    if (auto* a = animator.Get()) a->SetBool(name, value);
}

void AnimatorProxy::SetAnimatorFloat(const std::string& name, float value) {
    if (auto* a = animator.Get()) a->SetFloat(name, value);
}

void AnimatorProxy::SetAnimationInit(const std::string& name, int value) {
    // Writes an integer parameter of the animator; it does not restart or initialise an animation.
    if (auto* a = animator.Get()) a->SetInteger(name, value);
}

void AnimatorProxy::SetAnimationTrigger(const std::string& name) {
    if (auto* a = animator.Get()) a->SetTrigger(name);
}

engine::AnimatorStateInfo AnimatorProxy::GetCurrentAnimatorInfo(int layer) const {
    auto* a = animator.Get();
    // The default info stands in for a missing animator, so IsName, Length and NormalizedTime need
    // no check of their own.
    return a ? a->GetCurrentAnimatorStateInfo(layer) : engine::AnimatorStateInfo{};
}

void AnimatorProxy::ResetAnimation() {
    // Restarts layer 0 only, from time 0; other layers and the animator's parameters keep their
    // values.
    if (auto* a = animator.Get()) a->Play(StartStateHash, 0, 0.0f);
}

bool AnimatorProxy::IsName(const std::string& name, int layer) const {
    return GetCurrentAnimatorInfo(layer).IsName(name);
}

float AnimatorProxy::Length(int layer) const {
    return GetCurrentAnimatorInfo(layer).length;
}

float AnimatorProxy::NormalizedTime(int layer) const {
    return GetCurrentAnimatorInfo(layer).normalizedTime;
}

const engine::AnimationClip* AnimatorProxy::GetAnimationClip(const std::string& clipName) const {
    auto* a = animator.Get();
    // The controller is checked separately, since an animator can exist without one.
    if (!a || !a->runtimeAnimatorController()) return nullptr;
    return a->runtimeAnimatorController()->FindClip(clipName);
}

}  // namespace game
