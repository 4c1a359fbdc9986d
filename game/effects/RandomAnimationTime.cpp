#include "game/effects/RandomAnimationTime.h"

#include <algorithm>
#include <string>
#include <vector>

#include "engine/anim/AnimationClip.h"
#include "engine/anim/Animator.h"
#include "engine/core/Random.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/TypeBuilder.h"

namespace game {

ENGINE_REGISTER(RandomAnimationTime, engine::Behaviour) {
    type.Field("minSpeedScale", &RandomAnimationTime::minSpeedScale);
    type.Field("maxSpeedScale", &RandomAnimationTime::maxSpeedScale);
}

namespace {
// The clip the first layer's current state plays; null without one.
const engine::AnimationClip* PlayingClip(const engine::Animator& animator) {
    const engine::AnimatorController* controller = animator.runtimeAnimatorController();
    if (!controller || controller->layers.empty() || animator.layerCount() == 0) return nullptr;
    const engine::AnimatorLayer& layer = controller->layers.front();
    int state = layer.FindState(engine::Animator::StringToHash(animator.CurrentStateName(0)));
    if (state < 0) return nullptr;
    int clip = layer.states[static_cast<std::size_t>(state)].clip;
    if (clip < 0 || clip >= static_cast<int>(controller->clips.size())) return nullptr;
    return controller->clips[static_cast<std::size_t>(clip)].get();
}
}  // namespace

void RandomAnimationTime::Start() {
    auto* animator = gameObject()->GetComponent<engine::Animator>();
    if (!animator) return;
    engine::Random& random = engine::Random::Global();
    animator->speed = random.Range(minSpeedScale, maxSpeedScale);
    const engine::AnimationClip* clip = PlayingClip(*animator);
    if (!clip) return;
    // One state plays on a layer at a time here, so the choice among the playing clips is this one.
    float phase = std::min(random.Range(0.0f, 1.0f), 0.9999f);
    int byClipName = engine::Animator::StringToHash(clip->name);
    // A state named like its clip is the usual layout; otherwise the state playing it restarts.
    if (animator->HasState(0, byClipName))
        animator->Play(byClipName, 0, phase);
    else
        animator->Play(animator->CurrentStateName(0), 0, phase);
}

}  // namespace game
