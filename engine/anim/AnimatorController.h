// AnimatorController: the shared description an Animator plays. Layers of named states (a clip,
// a speed, a loop flag), a default state per layer, parameters (bool, float, int, trigger) and
// transitions (at a state's end or any exit time, or on parameter conditions, from one state or
// from any state). Controllers are asset files (JSON):
//
//   {"name": "Switch",
//    "parameters": [{"name": "Play", "type": "Trigger"}, {"name": "open", "type": "Bool", "default": false}],
//    "clips": {"opening": {<clip, see AnimationClip.h>}, "idle": "Stage/Anim/idle"},
//    "layers": [{"name": "Base Layer", "defaultState": "closed",
//      "states": [
//        {"name": "closed", "clip": "closed"},
//        {"name": "opening", "clip": "opening", "speed": 1, "loop": false,
//         "transitions": [{"to": "opened", "exitTime": 1}]},
//        {"name": "opened", "clip": "opened"}],
//      "anyState": [{"to": "opening", "conditions": [{"parameter": "Play", "mode": "If"}], "duration":
//      0.1}]}]}
//
// A state's "clip" names an entry of "clips" (an inline clip, or the name of a clip asset), or is
// a clip asset name itself, or an inline clip object. "loop" defaults to the clip's own flag.
// A state without a clip lasts one second and animates nothing. Transition fields: "to",
// "exitTime" (normalised; present = the transition waits for it), "duration" (cross-fade seconds),
// "offset" (normalised start in the new state), "conditions" (all must hold; modes If, IfNot
// for bools and triggers, Greater, Less, Equals, NotEqual with "threshold"). Triggers a
// transition uses are reset when it is taken.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "engine/anim/AnimationClip.h"

namespace engine {

// The short-name hash of states and parameters (32-bit FNV-1a of the name).
int AnimatorStringToHash(std::string_view name);

enum class AnimatorParameterType : int { Float = 1, Int = 3, Bool = 4, Trigger = 9 };

struct AnimatorParameter {
    std::string name;
    int hash = 0;
    AnimatorParameterType type = AnimatorParameterType::Bool;
    float defaultFloat = 0.0f;
    int defaultInt = 0;
    bool defaultBool = false;
};

enum class ConditionMode : int { If, IfNot, Greater, Less, Equals, NotEqual };

struct AnimatorCondition {
    int parameter = -1;  // index into the controller's parameters
    ConditionMode mode = ConditionMode::If;
    float threshold = 0.0f;
};

struct AnimatorTransition {
    int to = -1;  // state index in the layer
    bool hasExitTime = false;
    float exitTime = 1.0f;
    float duration = 0.0f;             // seconds
    float offset = 0.0f;               // normalised time the new state starts at
    bool canTransitionToSelf = false;  // any-state transitions only
    std::vector<AnimatorCondition> conditions;
};

struct AnimatorState {
    std::string name;
    int nameHash = 0;
    int fullPathHash = 0;  // "Layer.State"
    int clip = -1;         // index into the controller's clips, -1 for none
    float speed = 1.0f;
    bool loop = false;
    std::vector<AnimatorTransition> transitions;
};

struct AnimatorLayer {
    std::string name;
    float weight = 1.0f;
    int defaultState = 0;
    std::vector<AnimatorState> states;
    std::vector<AnimatorTransition> anyState;
    int FindState(int nameHash) const;  // -1 when none (full path hashes match too)
};

class AnimatorController {
public:
    std::string name;
    std::vector<AnimatorParameter> parameters;
    std::vector<AnimatorLayer> layers;
    std::vector<std::shared_ptr<const AnimationClip>> clips;

    int FindParameter(int hash) const;
    // The clip of that name, or null.
    const AnimationClip* FindClip(std::string_view clipName) const;
    float StateLength(const AnimatorState& state) const;  // clip length at speed 1; 1 without a clip

    // Reads a controller; problems (with `file` and the JSON path) are appended. `loadClip` finds
    // clip assets by name (null answers: not found). Null when the controller is unusable.
    using ClipLoader = std::function<std::shared_ptr<const AnimationClip>(const std::string& name)>;
    static std::shared_ptr<AnimatorController> FromJson(const nlohmann::json& j, const std::string& file,
                                                        std::vector<std::string>& problems,
                                                        const ClipLoader& loadClip);
};

}  // namespace engine
