// AnimatorSystem: advances every enabled animator on an active object. The main loop calls
//   AnimatorSystem::FixedUpdate(Time::fixedDeltaTime)                 in each fixed step, before physics
//   AnimatorSystem::Update(Time::deltaTime, Time::unscaledDeltaTime)  after the frame tweens
// Normal animators use scaled time (frozen at a time scale of 0, though they still sample and
// write their pose), UnscaledTime ones the unscaled time, AnimatePhysics ones the fixed step.
// Animators enabled during an update first move in the next one. A steady update allocates nothing.
#pragma once

#include <vector>

namespace engine {

class Animator;
struct AnimationEvent;

class AnimatorSystem {
public:
    static void Update(float deltaTime, float unscaledDeltaTime);
    static void FixedUpdate(float fixedDeltaTime);
    // Animators in the system (enabled, on active objects).
    static int Count();

    // Called by Animator.
    static void Add(Animator* animator);
    static void Remove(Animator* animator);
    static std::vector<const AnimationEvent*>& EventScratch();
};

}  // namespace engine
