/*
 * Checks the easing curves as plain functions from a time in 0 to 1 to an eased fraction, with no
 * tween or scene involved. A sweep over the enum tests what the curves have in common, then tables
 * compare single points with values worked out by hand and In curves with their Out partners. The
 * last tests cover the enum as data, read from JSON by name or number, and the ease used when none
 * was set.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/anim/Ease.h"
#include "engine/anim/TweenTypes.h"
#include "engine/scene/TypeBuilder.h"

using namespace engine;

namespace {

TEST(Ease, EveryEaseStartsAtZeroEndsAtOneAndIsNamed) {
    // Counting from 0 takes in the value below Linear, which is 1, so that one needs a name and
    // proper end points too.
    for (int i = 0; i < kEaseCount; ++i) {
        Ease e = static_cast<Ease>(i);
        SCOPED_TRACE(EaseName(e));
        EXPECT_FLOAT_EQ(EaseValue(e, 0.0f), 0.0f);
        EXPECT_FLOAT_EQ(EaseValue(e, 1.0f), 1.0f);
        // Just inside the ends the curve is near them (no jump at either end).
        EXPECT_NEAR(EaseValue(e, 1e-6f), 0.0f, 0.01f);
        EXPECT_NEAR(EaseValue(e, 1.0f - 1e-6f), 1.0f, 0.01f);
        Ease back;
        // Stops the test on failure, because `back` would hold no value to compare.
        ASSERT_TRUE(EaseFromName(EaseName(e), back));
        EXPECT_EQ(back, e);
    }
    Ease e;
    EXPECT_FALSE(EaseFromName("OutSomething", e));
    EXPECT_EQ(EaseName(static_cast<Ease>(32)), nullptr);
    // The numbers are pinned because JSON may hold an ease as a number: renumbering the enum would
    // change what such data means.
    EXPECT_EQ(static_cast<int>(Ease::InOutBounce), 31);
    EXPECT_EQ(static_cast<int>(Ease::Linear), 1);
}

// Shapes at the middle and the quarter: the known values of the standard equations.
TEST(Ease, ShapesMatchTheStandardEquations) {
    struct Case {
        Ease ease;
        float t;
        float expected;
    };
    const float s = 1.70158f;
    // Two of these traced: InOutQuad at 0.25 is 2 * 0.25 * 0.25 = 0.125, and InBounce at 0.5 is 1
    // - 0.765625 = 0.234375, the mirror of the OutBounce row.
    const Case cases[] = {
        {Ease::Linear, 0.25f, 0.25f},
        {Ease::InQuad, 0.5f, 0.25f},
        {Ease::OutQuad, 0.5f, 0.75f},
        {Ease::InOutQuad, 0.25f, 0.125f},
        {Ease::InCubic, 0.5f, 0.125f},
        {Ease::OutCubic, 0.5f, 0.875f},
        {Ease::InOutCubic, 0.75f, 0.9375f},
        {Ease::InQuart, 0.5f, 0.0625f},
        {Ease::OutQuart, 0.5f, 0.9375f},
        {Ease::InQuint, 0.5f, 0.03125f},
        {Ease::OutQuint, 0.5f, 0.96875f},
        {Ease::InSine, 0.5f, 1.0f - std::cos(3.14159265f / 4.0f)},
        {Ease::OutSine, 0.5f, std::sin(3.14159265f / 4.0f)},
        {Ease::InOutSine, 0.5f, 0.5f},
        {Ease::InOutExpo, 0.5f, 0.5f},
        {Ease::InOutCirc, 0.5f, 0.5f},
        {Ease::InCirc, 0.5f, 1.0f - std::sqrt(0.75f)},
        {Ease::InBack, 0.5f, 0.125f * ((s + 1.0f) - 2.0f * s)},
        {Ease::OutBounce, 0.5f, 0.765625f},
        {Ease::InBounce, 0.5f, 0.234375f},
        {Ease::InOutBounce, 0.5f, 0.5f},
        {Ease::InOutElastic, 0.5f, 0.5f},
        {Ease::InOutBack, 0.5f, 0.5f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(EaseName(c.ease));
        EXPECT_NEAR(EaseValue(c.ease, c.t), c.expected, 1e-4f);
    }
}

TEST(Ease, InAndOutMirrorEachOtherAndBackAndElasticOvershoot) {
    const Ease pairs[][2] = {
        {Ease::InSine, Ease::OutSine},   {Ease::InQuad, Ease::OutQuad},     {Ease::InCubic, Ease::OutCubic},
        {Ease::InQuart, Ease::OutQuart}, {Ease::InQuint, Ease::OutQuint},   {Ease::InExpo, Ease::OutExpo},
        {Ease::InCirc, Ease::OutCirc},   {Ease::InBounce, Ease::OutBounce}, {Ease::InBack, Ease::OutBack}};
    for (auto& p : pairs)
        for (float t : {0.1f, 0.3f, 0.6f, 0.9f}) {
            SCOPED_TRACE(EaseName(p[0]));
            // InQuad at 0.3 is 0.09; OutQuad at 0.7 is 0.91, and 1 - 0.91 gives the same 0.09.
            EXPECT_NEAR(EaseValue(p[0], t), 1.0f - EaseValue(p[1], 1.0f - t), 1e-4f);
        }
    EXPECT_LT(EaseValue(Ease::InBack, 0.2f), 0.0f);   // pulls back first
    EXPECT_GT(EaseValue(Ease::OutBack, 0.8f), 1.0f);  // overshoots the end
    EXPECT_GT(EaseValue(Ease::OutElastic, 0.1f), 1.0f);
    EXPECT_LT(EaseValue(Ease::InElastic, 0.85f), 0.0f);
    // A larger overshoot pulls back further.
    EXPECT_LT(EaseValue(Ease::InBack, 0.2f, 3.0f), EaseValue(Ease::InBack, 0.2f));
}

TEST(Ease, EasesAndLoopTypesAreTemplateEnums) {
    FieldReadContext ctx;
    Ease e = Ease::Linear;
    EXPECT_TRUE(FieldTraits<Ease>::Read(e, nlohmann::json("InOutQuart"), ctx));
    EXPECT_EQ(e, Ease::InOutQuart);
    EXPECT_TRUE(FieldTraits<Ease>::Read(e, nlohmann::json(27), ctx));
    EXPECT_EQ(e, Ease::OutBack);
    LoopType l = LoopType::Restart;
    EXPECT_TRUE(FieldTraits<LoopType>::Read(l, nlohmann::json("Yoyo"), ctx));
    EXPECT_EQ(l, LoopType::Yoyo);
    // An unknown name is reported through the return value.
    EXPECT_FALSE(FieldTraits<Ease>::Read(e, nlohmann::json("Wobbly"), ctx));
}

TEST(Ease, UnsetIsTheDefaultEase) {
    EXPECT_FLOAT_EQ(EaseValue(Ease::Unset, 0.3f), EaseValue(Ease::OutQuad, 0.3f));
}

}  // namespace
