// Curves in JSON (templates and clip files). Pulls in the JSON library: include from .cpp files only.
//
//   [[0, 0], [1, 2]]                                   keys as [time, value] or [time, value, in, out]
//   {"keys": [{"time": 0, "value": 0, "inTangent": 0, "outTangent": 1}, ...],
//    "preWrapMode": "Clamp", "postWrapMode": "PingPong", "tangents": "linear"}
//
// A tangent may be "Infinity" (a step). Tangents a key leaves out are filled by "tangents":
// "linear" (the default: straight segments), "smooth" (mean slope, flat ends) or "flat" (0).
#pragma once

#include <string>

#include "engine/anim/AnimationCurve.h"
#include "engine/scene/FieldTraits.h"

namespace engine {

// Reads a curve; on failure answers false with the reason in `error`, leaving `out` unchanged.
bool ReadAnimationCurve(const nlohmann::json& j, AnimationCurve& out, std::string& error);
nlohmann::json WriteAnimationCurve(const AnimationCurve& curve);

template <>
struct FieldTraits<AnimationCurve> : PlainFieldTraits<AnimationCurve> {
    static const char* TypeName() { return "AnimationCurve"; }
    static bool Read(AnimationCurve& out, const nlohmann::json& j, FieldReadContext& ctx) {
        std::string error;
        if (ReadAnimationCurve(j, out, error)) return true;
        ctx.Problem(error);
        return false;
    }
    static nlohmann::json Write(const AnimationCurve& v) { return WriteAnimationCurve(v); }
};

}  // namespace engine
