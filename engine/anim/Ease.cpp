// The easing equations (the well-known Penner set), written for normalised time.
#include "engine/anim/Ease.h"

#include <cmath>

#include "engine/anim/Tweens.h"
#include "engine/scene/TypeBuilder.h"

namespace engine {

namespace {

constexpr float kPi = 3.14159265358979f;
constexpr float kHalfPi = kPi * 0.5f;

// Four parabolas share the factor 7.5625, which is 2.75 squared, so the first reaches 1 at t =
// 1/2.75. Each later one is centred on its own segment and lifted so that it touches 1 at both
// ends. For t = 0.5 the second applies: t becomes about -0.0455, and 7.5625 * t * t + 0.75 gives
// 0.765625.
float OutBounce(float t) {
    if (t < 1.0f / 2.75f) return 7.5625f * t * t;
    if (t < 2.0f / 2.75f) {
        t -= 1.5f / 2.75f;
        return 7.5625f * t * t + 0.75f;
    }
    if (t < 2.5f / 2.75f) {
        t -= 2.25f / 2.75f;
        return 7.5625f * t * t + 0.9375f;
    }
    t -= 2.625f / 2.75f;
    return 7.5625f * t * t + 0.984375f;
}

// The out curve turned about the centre point: OutBounce(0.5) is 0.765625, so InBounce(0.5) is
// 0.234375.
float InBounce(float t) {
    return 1.0f - OutBounce(1.0f - t);
}

// Amplitude below 1 is raised to 1 (the curve would not reach its end otherwise).
void ElasticShape(float amplitude, float period, float& a, float& p, float& s) {
    p = period;
    a = amplitude;
    if (a < 1.0f) {
        a = 1.0f;
        s = p / 4.0f;
    } else {
        // The phase shift `s` is the one for which a * sin(s * 2 * pi / p) equals 1. This makes
        // the elastic curves meet their end value whatever the amplitude. For a = 1 the formula
        // reduces to p / 4, as in the branch above. With amplitude 1.70158 and period 0.3, `s` is
        // about 0.03.
        s = p / (2.0f * kPi) * std::asin(1.0f / a);
    }
}

// Indexed by the numeric value of Ease, so the order must match the enum and the ENGINE_ENUM list
// below. A new ease must be added to all three, and kEaseCount raised.
const char* const kNames[kEaseCount] = {
    "Unset",     "Linear",    "InSine",     "OutSine",    "InOutSine",    "InQuad",    "OutQuad",
    "InOutQuad", "InCubic",   "OutCubic",   "InOutCubic", "InQuart",      "OutQuart",  "InOutQuart",
    "InQuint",   "OutQuint",  "InOutQuint", "InExpo",     "OutExpo",      "InOutExpo", "InCirc",
    "OutCirc",   "InOutCirc", "InElastic",  "OutElastic", "InOutElastic", "InBack",    "OutBack",
    "InOutBack", "InBounce",  "OutBounce",  "InOutBounce"};

}  // namespace

// The first two tests pin the ends and clamp times outside 0..1, so the formulas below only need
// to hold strictly between them. `s` serves as overshoot for the Back eases and as amplitude for
// the Elastic ones; the other curves ignore it.
float EaseValue(Ease ease, float t, float s, float period) {
    if (t <= 0.0f) return 0.0f;
    if (t >= 1.0f) return 1.0f;
    switch (ease) {
        case Ease::Unset:
            // When the default ease is itself Unset, the out-quadratic curve is used directly,
            // which keeps the recursion from going on without end.
            return Tweens::defaultEase == Ease::Unset ? t * (2.0f - t)
                                                      : EaseValue(Tweens::defaultEase, t, s, period);
        case Ease::Linear:
            return t;
        case Ease::InSine:
            return 1.0f - std::cos(t * kHalfPi);
        case Ease::OutSine:
            return std::sin(t * kHalfPi);
        case Ease::InOutSine:
            return -0.5f * (std::cos(kPi * t) - 1.0f);
        case Ease::InQuad:
            return t * t;
        case Ease::OutQuad:
            return t * (2.0f - t);
        case Ease::InOutQuad:
            // The halves meet at the middle: for t = 0.5 the second formula gives -1 + 3 * 0.5 =
            // 0.5.
            return t < 0.5f ? 2.0f * t * t : -1.0f + (4.0f - 2.0f * t) * t;
        case Ease::InCubic:
            return t * t * t;
        case Ease::OutCubic: {
            float u = t - 1.0f;
            return u * u * u + 1.0f;
        }
        case Ease::InOutCubic: {
            if (t < 0.5f) return 4.0f * t * t * t;
            // Over the second half `u` runs from -1 to 0, so the result goes from 0.5 to 1.
            float u = 2.0f * t - 2.0f;
            return 0.5f * u * u * u + 1.0f;
        }
        case Ease::InQuart:
            return t * t * t * t;
        case Ease::OutQuart: {
            float u = t - 1.0f;
            return 1.0f - u * u * u * u;
        }
        case Ease::InOutQuart: {
            if (t < 0.5f) return 8.0f * t * t * t * t;
            // Here `u` is not doubled and runs from -0.5 to 0. The factor 8 makes up for it, being
            // half of 2 to the fourth power: at t = 0.5 the result is 1 - 8 / 16 = 0.5.
            float u = t - 1.0f;
            return 1.0f - 8.0f * u * u * u * u;
        }
        case Ease::InQuint:
            return t * t * t * t * t;
        case Ease::OutQuint: {
            float u = t - 1.0f;
            return u * u * u * u * u + 1.0f;
        }
        case Ease::InOutQuint: {
            if (t < 0.5f) return 16.0f * t * t * t * t * t;
            float u = 2.0f * t - 2.0f;
            return 0.5f * u * u * u * u * u + 1.0f;
        }
        // The exponential eases are offset so that they meet 0 and 1 exactly at the ends.
        case Ease::InExpo:
            // 0.0009765625 is 2 to the power -10, the value of the power term at t = 0.
            // Subtracting it brings the start to 0, and the division stretches the end back to 1.
            return (std::pow(2.0f, 10.0f * (t - 1.0f)) - 0.0009765625f) / (1.0f - 0.0009765625f);
        case Ease::OutExpo:
            return (1.0f - std::pow(2.0f, -10.0f * t)) / (1.0f - 0.0009765625f);
        case Ease::InOutExpo:
            // Each half runs a full exponential ease at double speed and half height. The shape
            // arguments are left at their defaults because these two curves do not read them.
            return t < 0.5f ? 0.5f * EaseValue(Ease::InExpo, 2.0f * t)
                            : 0.5f + 0.5f * EaseValue(Ease::OutExpo, 2.0f * t - 1.0f);
        case Ease::InCirc:
            return 1.0f - std::sqrt(1.0f - t * t);
        case Ease::OutCirc: {
            float u = t - 1.0f;
            return std::sqrt(1.0f - u * u);
        }
        case Ease::InOutCirc: {
            if (t < 0.5f) return 0.5f * (1.0f - std::sqrt(1.0f - 4.0f * t * t));
            float u = 2.0f * t - 2.0f;
            return 0.5f * (std::sqrt(1.0f - u * u) + 1.0f);
        }
        case Ease::InElastic: {
            float a, p, sh;
            // The overshoot argument is taken as the amplitude, and a period of zero or less
            // selects 0.3.
            ElasticShape(s, period > 0.0f ? period : 0.3f, a, p, sh);
            float u = t - 1.0f;
            return -(a * std::pow(2.0f, 10.0f * u) * std::sin((u - sh) * (2.0f * kPi) / p));
        }
        case Ease::OutElastic: {
            float a, p, sh;
            ElasticShape(s, period > 0.0f ? period : 0.3f, a, p, sh);
            return a * std::pow(2.0f, -10.0f * t) * std::sin((t - sh) * (2.0f * kPi) / p) + 1.0f;
        }
        case Ease::InOutElastic: {
            float a, p, sh;
            ElasticShape(s, period > 0.0f ? period : 0.45f, a, p, sh);
            // `u` runs from -1 to 1 with the switch at 0. There the sine term equals -1 / a, so
            // the second formula gives -0.5 + 1 = 0.5, and the first arrives at the same 0.5.
            float u = 2.0f * t - 1.0f;
            if (u < 0.0f)
                return -0.5f * (a * std::pow(2.0f, 10.0f * u) * std::sin((u - sh) * (2.0f * kPi) / p));
            return a * std::pow(2.0f, -10.0f * u) * std::sin((u - sh) * (2.0f * kPi) / p) * 0.5f + 1.0f;
        }
        case Ease::InBack:
            // The curve is negative while t is below s / (s + 1), about 0.63 for the default
            // overshoot. At t = 0.5 it is 0.25 * (1.35079 - 1.70158), about -0.088.
            return t * t * ((s + 1.0f) * t - s);
        case Ease::OutBack: {
            float u = t - 1.0f;
            return u * u * ((s + 1.0f) * u + s) + 1.0f;
        }
        case Ease::InOutBack: {
            // Each half is drawn at half height, which would also halve the overshoot, so the
            // parameter is enlarged to make up for part of that.
            float k = s * 1.525f;
            float u = 2.0f * t;
            if (u < 1.0f) return 0.5f * (u * u * ((k + 1.0f) * u - k));
            u -= 2.0f;
            return 0.5f * (u * u * ((k + 1.0f) * u + k) + 2.0f);
        }
        case Ease::InBounce:
            return InBounce(t);
        case Ease::OutBounce:
            return OutBounce(t);
        case Ease::InOutBounce:
            return t < 0.5f ? InBounce(t * 2.0f) * 0.5f : OutBounce(t * 2.0f - 1.0f) * 0.5f + 0.5f;
    }
    // Reached only for a number outside the enum, which is then treated as linear.
    return t;
}

const char* EaseName(Ease ease) {
    int i = static_cast<int>(ease);
    return i >= 0 && i < kEaseCount ? kNames[i] : nullptr;
}

// A plain scan of the name table; `out` is left untouched when no name matches.
bool EaseFromName(std::string_view name, Ease& out) {
    for (int i = 0; i < kEaseCount; ++i)
        if (name == kNames[i]) {
            out = static_cast<Ease>(i);
            return true;
        }
    return false;
}

// Templates write eases by name or number.
ENGINE_ENUM(Ease, {{"Unset", 0},       {"Linear", 1},        {"InSine", 2},      {"OutSine", 3},
                   {"InOutSine", 4},   {"InQuad", 5},        {"OutQuad", 6},     {"InOutQuad", 7},
                   {"InCubic", 8},     {"OutCubic", 9},      {"InOutCubic", 10}, {"InQuart", 11},
                   {"OutQuart", 12},   {"InOutQuart", 13},   {"InQuint", 14},    {"OutQuint", 15},
                   {"InOutQuint", 16}, {"InExpo", 17},       {"OutExpo", 18},    {"InOutExpo", 19},
                   {"InCirc", 20},     {"OutCirc", 21},      {"InOutCirc", 22},  {"InElastic", 23},
                   {"OutElastic", 24}, {"InOutElastic", 25}, {"InBack", 26},     {"OutBack", 27},
                   {"InOutBack", 28},  {"InBounce", 29},     {"OutBounce", 30},  {"InOutBounce", 31}});

}  // namespace engine
