#include "engine/app/EngineSystems.h"

#include "engine/anim/AnimationTargets.h"
#include "engine/anim/AnimatorSystem.h"
#include "engine/anim/TweenManager.h"
#include "engine/app/MainLoop.h"
#include "engine/assets/AssetStore.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/UISystem.h"

namespace engine {

// Clips that move a kinematic body move it as a kinematic move, so that it carries what rests on
// it (a moving board), instead of teleporting it. Anything else is placed directly.
void WriteAnimatedPoseThroughPhysics(Transform& transform, const AnimatedPose& pose) {
    Rigidbody* body = transform.gameObject()->GetComponent<Rigidbody>();
    if (!body || !body->isKinematic || !transform.gameObject()->activeInHierarchy()) {
        WriteAnimatedPoseDirectly(transform, pose);
        return;
    }
    Transform* parent = transform.parent();
    if (pose.localPosition)
        body->MovePosition(parent ? parent->TransformPoint(*pose.localPosition) : *pose.localPosition);
    if (pose.localRotation)
        body->MoveRotation(parent ? parent->rotation() * *pose.localRotation : *pose.localRotation);
    if (pose.localScale) transform.SetLocalScale(*pose.localScale);
}

// Installs the hooks; does nothing when they are installed already.
void InstallEngineSystems(const EngineSystemsOptions& options) {
    // Once: a second call (until the loop's hooks are cleared) would step everything twice.
    static int installed = 0;
    MainLoop& loop = MainLoop::Get();
    if (installed && loop.HasHook(installed)) return;

    Physics::LoadSettings((AssetStore::Get().root() / "ProjectSettings.json").string());
    SetAnimatedPoseWriter(&WriteAnimatedPoseThroughPhysics);
    // Input first, then the UI routes this frame's pointer events; the UI lays out and draws
    // during the render system's frame.
    installed = loop.AddHook(LoopPhase::FrameStart, "input and UI events", [] {
        Input::BeginFrame(Time::unscaledTime, Time::unscaledDeltaTime);
        EventSystem::UpdateAll();
    });
    if (!UISystem::installed()) UISystem::Install();

    // Each fixed step: fixed tweens and physics-driven animators move bodies first, then the
    // world steps and raises its events.
    loop.AddHook(LoopPhase::FixedStep, "fixed tweens and animators", [] {
        TweenManager::Get().Update(UpdateKind::Fixed, Time::fixedDeltaTime);
        AnimatorSystem::FixedUpdate(Time::fixedDeltaTime);
    });
    loop.AddHook(LoopPhase::FixedStep, "physics", [] {
        if (Physics::autoSimulation) PhysicsWorld::Get().Step(Time::fixedDeltaTime);
    });

    loop.AddHook(LoopPhase::AfterUpdate, "tweens and animators", [] {
        TweenManager::Get().Update(UpdateKind::Frame, Time::deltaTime);
        AnimatorSystem::Update(Time::deltaTime, Time::unscaledDeltaTime);
        TweenManager::Get().Update(UpdateKind::Unscaled, Time::unscaledDeltaTime);
    });
    loop.AddHook(LoopPhase::AfterLate, "late tweens",
                 [] { TweenManager::Get().Update(UpdateKind::Late, Time::deltaTime); });
    // Sound follows everything that moved this frame, the camera included.
    loop.AddHook(LoopPhase::AfterLate, "audio", [] { AudioSystem::Get().Update(Time::unscaledDeltaTime); });
    (void)options;
}

}  // namespace engine
