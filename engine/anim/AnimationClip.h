// AnimationClip: keyframed curves, each for one property of an object found by a path relative to
// the animator's object, plus a length, a loop flag and events. Clips are asset files (JSON):
//
//   {"name": "opening", "length": 0.5, "loop": false,
//    "curves": [
//      {"path": "Door", "property": "localPosition.y", "curve": [[0, 0], [0.5, 1]]},
//      {"path": "Door", "property": "localEulerAngles", "x": [[0, 0], [0.5, 90]]},
//      {"path": "", "property": "localScale", "x": ..., "y": ..., "z": ...},
//      {"path": "Lamp", "property": "active", "curve": [[0, 0], [0.25, 1]]},
//      {"path": "Lamp", "property": "material._Color", "a": [[0, 1], [0.5, 0]]},
//      {"path": "Lamp", "property": "material._Glow", "curve": [[0, 0], [0.5, 2]]},
//      {"path": "Door", "component": "BoxCollider", "property": "enabled", "curve": [[0, 1], [0.4, 0]]},
//      {"path": "Door", "property": "collider.enabled", "curve": ...}],
//    "events": [{"time": 0.5, "function": "OnAnimatorOpened"}, {"time": 0.1, "function": "OnStep", "int":
//    2}]}
//
// Properties: localPosition, localEulerAngles (degrees, Z-X-Y), localRotation (quaternion x y z w),
// localScale (each whole, with per-axis curves, or one axis as "localPosition.y"), active (the
// object's own flag, on above 0.5), material.<name> (a float, or a colour's r g b a), enabled (of
// the named component type; collider.enabled is the "Collider" type). Curves use the JSON forms of
// AnimationCurveJson.h. The length defaults to the last key or event; events lie within 0..length,
// the end included; an event may carry one "int", "float" or "bool" value.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "engine/anim/AnimationCurve.h"
#include "engine/core/Value.h"

namespace engine {

enum class AnimatedProperty : int {
    LocalPosition,  // 3 channels
    LocalEuler,     // 3
    LocalRotation,  // 4 (x y z w)
    LocalScale,     // 3
    Active,         // 1
    MaterialFloat,  // 1
    MaterialColor,  // 4 (r g b a)
    Enabled,        // 1
};
int ChannelCount(AnimatedProperty property);

struct ClipCurve {
    std::string path;  // "" for the animator's own object, "A/B" below it
    AnimatedProperty property = AnimatedProperty::LocalPosition;
    std::string name;  // material property name, or component type name for Enabled
    int channel = 0;
    AnimationCurve curve;
};

struct AnimationEvent {
    float time = 0.0f;
    std::string functionName;
    Value parameter;
};

class AnimationClip {
public:
    std::string name;
    float length = 0.0f;
    bool loop = false;
    std::vector<ClipCurve> curves;
    std::vector<AnimationEvent> events;  // sorted by time

    // Reads a clip; problems (with `file` and the JSON path) are appended. Null when unusable.
    static std::shared_ptr<AnimationClip> FromJson(const nlohmann::json& j, const std::string& file,
                                                   std::vector<std::string>& problems,
                                                   const std::string& jsonPath = "");
    void SortEvents();
};

}  // namespace engine
