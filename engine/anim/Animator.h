// Animator: plays an AnimatorController on its object and the objects below it. Each layer is in
// one state at a time, playing the state's clip; transitions move between states at exit times or
// on parameter conditions, optionally cross-fading. Clip events call handlers by name on the
// animator's object through the engine's messages (SendMessage, a receiver required: a missing
// handler logs one error line).
//
// Template fields: "controller" (the controller's asset path), "speed", "updateMode" (Normal,
// AnimatePhysics, UnscaledTime), "keepAnimatorStateOnDisable".
//
// The AnimatorSystem advances every enabled animator once a frame, after the components' Update
// (AnimatePhysics ones in the fixed step, before physics). An animator samples its clips and
// writes the pose in that update; Play, CrossFade and parameter changes take effect there, while
// the state queries answer the new state at once. Properties the controller's clips animate
// return to the values they had when the animator bound them, unless the current states animate
// them (as "write defaults" does in the common engines). Disabling the component pauses it;
// deactivating its object resets it to the default states when it is active again (unless
// keepAnimatorStateOnDisable).
#pragma once

#include <limits>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/AnimatorController.h"
#include "engine/scene/Component.h"

namespace engine {

class AnimatedMaterialProperties;
class AnimatedEnabledFlag;
class Behaviour;
class Transform;

enum class AnimatorUpdateMode : int { Normal = 0, AnimatePhysics = 1, UnscaledTime = 2 };

struct AnimatorStateInfo {
    int shortNameHash = 0;
    int fullPathHash = 0;
    float length = 0.0f;          // seconds of one pass at the state's speed
    float normalizedTime = 0.0f;  // passes played: 0.5 halfway through the first; grows past 1
    float speed = 1.0f;
    bool loop = false;
    bool IsName(std::string_view name) const;
};

class Animator final : public Behaviour {
    ENGINE_COMPONENT(Animator)
public:
    // "Keep the time": playing the state already current goes on where it is, any other starts at 0.
    static constexpr float kKeepTime = -std::numeric_limits<float>::infinity();

    std::string controller;  // asset path of the controller
    float speed = 1.0f;
    AnimatorUpdateMode updateMode = AnimatorUpdateMode::Normal;
    bool keepAnimatorStateOnDisable = false;

    static int StringToHash(std::string_view name) { return AnimatorStringToHash(name); }

    // Replaces the controller (null removes it); layers go to their default states.
    void SetController(std::shared_ptr<const AnimatorController> controller);
    const AnimatorController* runtimeAnimatorController() const { return _controller.get(); }
    bool hasController() const { return _controller != nullptr; }

    int layerCount() const { return static_cast<int>(_layers.size()); }
    int GetLayerIndex(std::string_view layerName) const;
    float GetLayerWeight(int layer) const;
    void SetLayerWeight(int layer, float weight);

    // `layer` -1: the first layer that has the state. An unknown state logs a warning.
    void Play(std::string_view stateName, int layer = -1, float normalizedTime = kKeepTime);
    void Play(int stateHash, int layer = -1, float normalizedTime = kKeepTime);
    // A cross-fade lasting `normalizedDuration` of the current state's length, or `seconds`.
    void CrossFade(std::string_view stateName, float normalizedDuration, int layer = -1,
                   float normalizedTime = kKeepTime);
    void CrossFadeInFixedTime(std::string_view stateName, float seconds, int layer = -1,
                              float normalizedTime = kKeepTime);
    bool HasState(int layer, int stateHash) const;

    // Parameters by name; an unknown name (or one of another type) logs a warning.
    void SetBool(std::string_view name, bool value);
    void SetFloat(std::string_view name, float value);
    void SetInteger(std::string_view name, int value);
    void SetTrigger(std::string_view name);
    void ResetTrigger(std::string_view name);
    bool GetBool(std::string_view name) const;
    float GetFloat(std::string_view name) const;
    int GetInteger(std::string_view name) const;

    // The layer's current state (the destination while a cross-fade runs).
    AnimatorStateInfo GetCurrentAnimatorStateInfo(int layer) const;
    bool IsInTransition(int layer) const;
    // The current state's name on the layer ("" without one).
    const std::string& CurrentStateName(int layer = 0) const;

    // Finds the animated objects and properties again (after the hierarchy changed). Values
    // they hold now become the defaults.
    void Rebind();
    // Advances by `deltaTime` seconds (times speed), samples and writes the pose, then runs the
    // events passed. The AnimatorSystem calls it.
    void Step(float deltaTime);

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    friend class AnimatorSystem;
    struct Target {
        AnimatedProperty property;
        Ref<Transform> transform;
        Ref<Component> component;
        AnimatedMaterialProperties* material = nullptr;
        AnimatedEnabledFlag* flag = nullptr;
        Behaviour* behaviour = nullptr;
        int propertyId = -1;
        int first = 0;  // index of its first channel in _values
        // For finding it again while binding.
        std::string path, name;
    };
    struct PoseGroup {  // the transform targets of one transform, written together
        Ref<Transform> transform;
        int position = -1, euler = -1, rotation = -1, scale = -1;  // target indices
    };
    struct LayerRun {
        int state = -1;
        double time = 0.0;  // clip seconds since the state started (unwrapped)
        int previous = -1;  // the state faded from, -1 when no cross-fade runs
        double previousTime = 0.0;
        float fadeDuration = 0.0f, fadeElapsed = 0.0f;
        float weight = 1.0f;
        bool entered = true;  // events at the start time are still due
    };
    struct Param {
        float f = 0.0f;
        int i = 0;
        bool b = false;
    };

    void ResetStates();
    void Bind();
    int FindOrAddTarget(const ClipCurve& curve);
    void StartState(LayerRun& run, int state, float normalizedTime, float fadeSeconds);
    void StepLayer(int layer, double dt);
    const AnimatorTransition* ReadyTransition(int layer, const LayerRun& run) const;
    bool ConditionsHold(const AnimatorTransition& t) const;
    void ConsumeTriggers(const AnimatorTransition& t);
    void CollectEvents(int layer, const AnimatorState& state, double from, double to, bool includeStart);
    void Sample(int stateIndex, const AnimatorLayer& layer, double time, float weight);
    void Evaluate();
    void Write();
    Param* FindParam(std::string_view name, AnimatorParameterType type, const char* what);
    const Param* FindParam(std::string_view name, AnimatorParameterType type) const;
    int ResolveLayer(int stateHash, int layer) const;
    void DispatchEvents(std::size_t base);

    std::shared_ptr<const AnimatorController> _controller;
    std::vector<LayerRun> _layers;
    std::vector<Param> _params;
    std::vector<Target> _targets;
    std::vector<PoseGroup> _groups;
    std::vector<float> _defaults, _values;
    std::vector<int> _clipOffset;  // per controller clip: its first entry in _curveValue
    std::vector<int> _curveValue;  // per clip curve: the value index it drives, or -1
    bool _bound = false;
    bool _resetOnEnable = false;
    bool _loadTried = false;
    bool _inSystem = false;
};

}  // namespace engine
