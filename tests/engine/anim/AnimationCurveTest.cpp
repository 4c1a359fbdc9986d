#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/anim/AnimationCurve.h"
#include "engine/anim/AnimationCurveJson.h"

using namespace engine;

namespace {

TEST(AnimationCurve, HermiteBetweenKeysAndStepsOnInfiniteTangents) {
    AnimationCurve line = AnimationCurve::Linear(0, 0, 2, 4);
    EXPECT_FLOAT_EQ(line.Evaluate(0.5f), 1.0f);
    EXPECT_FLOAT_EQ(line.Evaluate(2.0f), 4.0f);

    // Flat tangents: the smoothstep shape.
    AnimationCurve flat = AnimationCurve::EaseInOut(0, 0, 1, 1);
    EXPECT_FLOAT_EQ(flat.Evaluate(0.5f), 0.5f);
    EXPECT_NEAR(flat.Evaluate(0.25f), 3 * 0.0625f - 2 * 0.015625f, 1e-6f);

    // Tangents shape the segment: h10*dt*m0 + h11*dt*m1 on top of the flat curve.
    AnimationCurve shaped({Keyframe(0, 0, 0, 2), Keyframe(1, 1, 0, 0)});
    EXPECT_NEAR(shaped.Evaluate(0.5f), 0.5f + 0.125f * 2.0f, 1e-6f);

    AnimationCurve step({Keyframe(0, 1, 0, kInfiniteTangent), Keyframe(1, 5)});
    EXPECT_FLOAT_EQ(step.Evaluate(0.99f), 1.0f);
    EXPECT_FLOAT_EQ(step.Evaluate(1.0f), 5.0f);

    EXPECT_FLOAT_EQ(AnimationCurve().Evaluate(3.0f), 0.0f);
    EXPECT_FLOAT_EQ(AnimationCurve::Constant(0, 1, 7).Evaluate(0.4f), 7.0f);
    EXPECT_FLOAT_EQ(AnimationCurve({Keyframe(2, 3)}).Evaluate(-10.0f), 3.0f);
}

TEST(AnimationCurve, WrapModesBeforeAndAfterTheKeys) {
    AnimationCurve c = AnimationCurve::Linear(1, 0, 3, 2);  // value = t - 1 on [1, 3]
    struct Case {
        WrapMode mode;
        float time;
        float expected;
    };
    const Case after[] = {{WrapMode::Clamp, 4.0f, 2.0f},    {WrapMode::ClampForever, 9.0f, 2.0f},
                          {WrapMode::Loop, 3.5f, 0.5f},     {WrapMode::Loop, 7.25f, 0.25f},
                          {WrapMode::PingPong, 3.5f, 1.5f}, {WrapMode::PingPong, 5.5f, 0.5f},
                          {WrapMode::PingPong, 5.0f, 0.0f}};
    for (const Case& k : after) {
        c.postWrapMode = k.mode;
        EXPECT_NEAR(c.Evaluate(k.time), k.expected, 1e-5f) << static_cast<int>(k.mode) << " at " << k.time;
    }
    const Case before[] = {{WrapMode::Clamp, 0.0f, 0.0f},
                           {WrapMode::Loop, 0.5f, 1.5f},
                           {WrapMode::PingPong, 0.5f, 0.5f},
                           {WrapMode::PingPong, -1.5f, 1.5f}};
    for (const Case& k : before) {
        c.preWrapMode = k.mode;
        EXPECT_NEAR(c.Evaluate(k.time), k.expected, 1e-5f) << static_cast<int>(k.mode) << " at " << k.time;
    }
}

TEST(AnimationCurve, KeysStaySortedAndDuplicateTimesAreRefused) {
    AnimationCurve c;
    EXPECT_EQ(c.AddKey(1, 1), 0);
    EXPECT_EQ(c.AddKey(0, 0), 0);
    EXPECT_EQ(c.AddKey(0.5f, 2), 1);
    EXPECT_EQ(c.AddKey(0.5f, 9), -1);
    EXPECT_EQ(c.length(), 3);
    c.RemoveKey(1);
    c.RemoveKey(7);  // out of range: nothing
    EXPECT_EQ(c.length(), 2);
    EXPECT_FLOAT_EQ(c[1].time, 1.0f);
}

TEST(AnimationCurve, ReadsJsonFormsAndReportsBadOnes) {
    std::string error;
    AnimationCurve c;
    ASSERT_TRUE(ReadAnimationCurve(nlohmann::json::parse("[[0, 0], [1, 2]]"), c, error)) << error;
    EXPECT_FLOAT_EQ(c.Evaluate(0.5f), 1.0f);  // missing tangents are linear by default

    ASSERT_TRUE(ReadAnimationCurve(nlohmann::json::parse(R"({"keys": [{"time": 0, "value": 0},
        {"time": 1, "value": 1, "inTangent": 0}], "postWrapMode": "Loop", "tangents": "flat"})"),
                                   c, error))
        << error;
    EXPECT_EQ(c.postWrapMode, WrapMode::Loop);
    EXPECT_FLOAT_EQ(c.Evaluate(1.5f), 0.5f);

    ASSERT_TRUE(
        ReadAnimationCurve(nlohmann::json::parse(R"([[0, 1, 0, "Infinity"], [1, 3, 0, 0]])"), c, error));
    EXPECT_FLOAT_EQ(c.Evaluate(0.5f), 1.0f);
    AnimationCurve again;
    ASSERT_TRUE(ReadAnimationCurve(WriteAnimationCurve(c), again, error)) << error;
    EXPECT_FLOAT_EQ(again.Evaluate(0.5f), 1.0f);

    for (const char* bad : {R"("x")", R"([[0]])", R"([[1, 0], [0, 1]])",
                            R"({"keys": [], "postWrapMode": "Spin"})", R"([["a", 1]])", R"({"nokeys": 1})"}) {
        AnimationCurve keep = AnimationCurve::Constant(0, 1, 42);
        EXPECT_FALSE(ReadAnimationCurve(nlohmann::json::parse(bad), keep, error)) << bad;
        EXPECT_FALSE(error.empty());
        EXPECT_FLOAT_EQ(keep.Evaluate(0), 42.0f);
    }
}

TEST(AnimationCurve, IsATemplateFieldKind) {
    AnimationCurve c;
    FieldReadContext ctx;
    std::vector<std::string> problems;
    ctx.problems = &problems;
    ctx.file = "stage.json";
    ctx.jsonPath = "/components/0/curve";
    EXPECT_TRUE(FieldTraits<AnimationCurve>::Read(c, nlohmann::json::parse("[[0, 0], [2, 1]]"), ctx));
    EXPECT_FLOAT_EQ(c.Evaluate(1.0f), 0.5f);
    EXPECT_FALSE(FieldTraits<AnimationCurve>::Read(c, nlohmann::json::parse("5"), ctx));
    ASSERT_EQ(problems.size(), 1u);
    EXPECT_NE(problems[0].find("stage.json: /components/0/curve"), std::string::npos);
}

}  // namespace
