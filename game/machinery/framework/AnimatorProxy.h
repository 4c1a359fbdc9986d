// AnimatorProxy: the thin wrapper mechanisms use instead of the animator directly. It remembers the
// state layer 0 was in when it was made, so a reset can play that state again.
#pragma once

#include <string>

#include "engine/anim/Animator.h"
#include "engine/core/Ref.h"
#include "engine/scene/Component.h"

namespace engine {
class AnimationClip;
class GameObject;
}  // namespace engine

namespace game {

class AnimatorProxy : public engine::Behaviour {
    ENGINE_COMPONENT(AnimatorProxy)
public:
    engine::Ref<engine::Animator> animator;
    int StartStateHash = 0;

    // The object's proxy, added first when it has none.
    static AnimatorProxy* Get(engine::GameObject* sceneObject);

    void Pause();
    void Resume();
    void SetAnimatorSpeed(float speed);
    void PlayAnimation(const std::string& stateName, int layer, float normalizedTime);
    void PlayAnimationCorssFade(const std::string& stateName, float fadeTime, int layer);
    void SetAnimatorBool(const std::string& name, bool value);
    void SetAnimatorFloat(const std::string& name, float value);
    void SetAnimationInit(const std::string& name, int value);
    void SetAnimationTrigger(const std::string& name);
    engine::AnimatorStateInfo GetCurrentAnimatorInfo(int layer) const;
    void ResetAnimation();
    bool IsName(const std::string& name, int layer) const;
    float Length(int layer) const;
    float NormalizedTime(int layer) const;

    void Awake() override;

private:
    void Bind();
    const engine::AnimationClip* GetAnimationClip(const std::string& clipName) const;
    bool _bound = false;
};

}  // namespace game
