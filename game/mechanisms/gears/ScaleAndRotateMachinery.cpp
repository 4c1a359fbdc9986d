/*
 * Scales and turns a list of nodes together over a fixed time, then flips their visibility. OnInit
 * stores the poses that ResetAsync restores. StartScaling works out an axis, a speed and an end
 * rotation for each node, Update advances the nodes frame by frame, and a timer calls Finish to
 * set the exact end values. The per-node lists share the index of targetList, with neutral entries
 * where a reference is empty.
 */
#include "game/mechanisms/gears/ScaleAndRotateMachinery.h"

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/scene/TypeBuilder.h"
#include "game/machinery/framework/MachineryDefine.h"
#include "game/mechanisms/forces/MathfHelper.h"

namespace game {

ENGINE_REGISTER(ScaleAndRotateMachinery, BaseMachinery) {
    type.Field("targetList", &ScaleAndRotateMachinery::targetList);
    type.Field("axis", &ScaleAndRotateMachinery::axis);
    type.Field("targetAngle", &ScaleAndRotateMachinery::targetAngle);
    type.Field("targetScale", &ScaleAndRotateMachinery::targetScale);
    type.Field("targetTime", &ScaleAndRotateMachinery::targetTime);
    type.Field("isShow", &ScaleAndRotateMachinery::isShow);
    type.Handler(MachineryMessages::ButtonMachineryOpen, &ScaleAndRotateMachinery::ButtonMachineryOpen);
}

void ScaleAndRotateMachinery::OnInit(PartManager* mgr, PartEntity* pe) {
    initQuaternion.assign(targetList.size(), glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
    initScale.assign(targetList.size(), glm::vec3(1.0f));
    for (std::size_t i = 0; i < targetList.size(); ++i) {
        engine::Transform* node = targetList[i].Get();
        if (!node) continue;
        initQuaternion[i] = node->localRotation();
        // The scale is read before the lines below set a hidden node to zero; otherwise a reset
        // would have no original size to restore.
        initScale[i] = node->localScale();
        node->gameObject()->SetActive(isShow);
        if (!isShow) node->SetLocalScale(glm::vec3(0.0f));
    }
    BaseMachinery::OnInit(mgr, pe);
}

void ScaleAndRotateMachinery::ButtonMachineryOpen() {
    StartScaling();
}

void ScaleAndRotateMachinery::OnTriggerEnter(engine::Collider* other) {
    if (MachineryTests::IsPlayer(other)) StartScaling();
}

void ScaleAndRotateMachinery::StartScaling() {
    std::size_t n = targetList.size();
    axisList.assign(n, glm::vec3(0.0f));
    scaleSpeedList.assign(n, 0.0f);
    targetQuaternionList.assign(n, glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
    // A time of 0 or less would make both the scale speed and the turning speed divide by it, so
    // such a start skips Update and goes straight to Finish.
    bool instant = !(targetTime > 0.0f);
    for (std::size_t i = 0; i < n; ++i) {
        engine::Transform* node = targetList[i].Get();
        if (!node) continue;
        node->gameObject()->SetActive(true);
        glm::vec3 worldAxis;
        if (MathfHelper::TryNormalize(node->TransformDirection(axis), worldAxis)) {
            axisList[i] = worldAxis;
            // The end is counted from the present rotation, so a restart adds a whole targetAngle:
            // a node caught at 30 degrees of a 90 degree turn ends at 120.
            targetQuaternionList[i] = glm::angleAxis(glm::radians(targetAngle), worldAxis) * node->rotation();
        } else {
            if (!_loggedNoAxis)
                engine::Log::Warning("ScaleAndRotateMachinery",
                                     gameObject()->name() + ": axis has no direction; the nodes only scale");
            _loggedNoAxis = true;
            targetQuaternionList[i] = node->rotation();
        }
        // Only x is read, and Update adds the same speed to all three components. Growing from 0
        // to 1 in 2 seconds gives 0.5 per second.
        if (!instant) scaleSpeedList[i] = (targetScale - node->localScale().x) / targetTime;
    }
    // A new start replaces the running one; its timer must not finish this one early.
    StopTimer();
    if (instant) {
        Finish();
        return;
    }
    _isStarting = true;
    onceTimer = Once(targetTime, [this] { Finish(); });
}

void ScaleAndRotateMachinery::Update() {
    if (!_isStarting) return;
    float dt = engine::Time::deltaTime;
    for (std::size_t i = 0; i < targetList.size() && i < axisList.size(); ++i) {
        engine::Transform* node = targetList[i].Get();
        if (!node) continue;
        node->SetLocalScale(node->localScale() + glm::vec3(scaleSpeedList[i] * dt));
        // A zero axis marks a node that only scales; angleAxis would build a quaternion from it
        // that is not of unit length.
        if (axisList[i] != glm::vec3(0.0f))
            node->SetRotation(glm::angleAxis(glm::radians(targetAngle / targetTime * dt), axisList[i]) *
                              node->rotation());
    }
}

void ScaleAndRotateMachinery::Finish() {
    _isStarting = false;
    for (std::size_t i = 0; i < targetList.size() && i < targetQuaternionList.size(); ++i) {
        engine::Transform* node = targetList[i].Get();
        if (!node) continue;
        // The frame steps rarely add up to the exact end, so scale and rotation are set outright.
        // The scale becomes uniform here, even if the node started with unequal components.
        node->SetLocalScale(glm::vec3(targetScale));
        node->SetRotation(targetQuaternionList[i]);
        // Nodes visible at the start end up hidden, and hidden ones stay visible until a reset.
        node->gameObject()->SetActive(!isShow);
    }
}

void ScaleAndRotateMachinery::StopTimer() {
    if (onceTimer) onceTimer->Stop();
    onceTimer.reset();
}

void ScaleAndRotateMachinery::ResetAsync() {
    for (std::size_t i = 0; i < targetList.size() && i < initScale.size(); ++i) {
        engine::Transform* node = targetList[i].Get();
        if (!node) continue;
        node->gameObject()->SetActive(isShow);
        node->SetLocalRotation(initQuaternion[i]);
        // Hidden nodes go back to zero scale, as OnInit left them, so that the next start grows
        // them from nothing.
        node->SetLocalScale(isShow ? initScale[i] : glm::vec3(0.0f));
    }
    _isStarting = false;
    // A timer still pending would call Finish after the reset and put the nodes into their end
    // state.
    StopTimer();
    BaseMachinery::ResetAsync();
}

void ScaleAndRotateMachinery::Clear() {
    StopTimer();
    BaseMachinery::Clear();
}

void ScaleAndRotateMachinery::OnDestroy() {
    // The timer's callback captures a plain `this`, so it must be stopped before the component
    // goes away.
    StopTimer();
    BaseMachinery::OnDestroy();
}

}  // namespace game
