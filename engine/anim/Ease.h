// The standard eases: a curve from 0 to 1 over normalised time 0..1 that shapes a tween. Each is
// selectable by value (templates store the number) and by name ("Linear", "InSine", ... "InOutBounce").
// `Unset` stands for the default ease (Tweens::defaultEase, out-quadratic unless changed).
#pragma once

#include <string_view>

namespace engine {

enum class Ease : int {
    Unset = 0,
    Linear = 1,
    InSine,
    OutSine,
    InOutSine,
    InQuad,
    OutQuad,
    InOutQuad,
    InCubic,
    OutCubic,
    InOutCubic,
    InQuart,
    OutQuart,
    InOutQuart,
    InQuint,
    OutQuint,
    InOutQuint,
    InExpo,
    OutExpo,
    InOutExpo,
    InCirc,
    OutCirc,
    InOutCirc,
    InElastic,
    OutElastic,
    InOutElastic,
    InBack,
    OutBack,
    InOutBack,
    InBounce,
    OutBounce,
    InOutBounce,  // = 31
};

inline constexpr int kEaseCount = 32;  // Unset .. InOutBounce

// Default shape parameters: the overshoot of the Back eases and the amplitude of the Elastic ones
// share one number, as the common tween libraries do; a period of 0 means the usual 0.3 (0.45 for
// InOutElastic).
inline constexpr float kDefaultOvershoot = 1.70158f;

// Eased progress for normalised time t in [0, 1]. Every ease maps 0 to 0 and 1 to 1; Back and
// Elastic leave [0, 1] in between. `Unset` uses the default ease.
float EaseValue(Ease ease, float t, float overshootOrAmplitude = kDefaultOvershoot, float period = 0.0f);

// "Linear", "InSine", ... ("Unset" for the default). Null for a value out of range.
const char* EaseName(Ease ease);
// By name, case-sensitive as written above; false for an unknown name.
bool EaseFromName(std::string_view name, Ease& out);

}  // namespace engine
