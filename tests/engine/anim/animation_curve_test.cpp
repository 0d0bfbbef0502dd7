/*
 * Evaluates easing functions and keyframe curves at times whose results can be worked out by hand.
 * The curve tests build keys in code and go from plain interpolation to wrapping outside the key
 * range, then to loading from JSON. A load reports failure through its return value and leaves the
 * place and the problem in the read context, so each load gets a context of its own.
 */
#include "engine/anim/animation_curve.h"

#include <gtest/gtest.h>

#include "engine/anim/easing.h"

namespace qv {
namespace {

TEST(EasingTest, EveryEaseStartsAtZeroAndEndsAtOne) {
    // Walks the enumerators by number, so they must stay contiguous; an ease declared after
    // InOutBounce would go untested until this bound moves.
    for (int e = static_cast<int>(Ease::Linear); e <= static_cast<int>(Ease::InOutBounce); ++e) {
        Ease ease = static_cast<Ease>(e);
        EXPECT_EQ(ApplyEase(ease, 0.0f), 0.0f) << "ease " << e;
        EXPECT_EQ(ApplyEase(ease, 1.0f), 1.0f) << "ease " << e;
        EXPECT_EQ(ApplyEase(ease, -0.5f), 0.0f) << "ease " << e;
        EXPECT_EQ(ApplyEase(ease, 1.5f), 1.0f) << "ease " << e;
        // Continuous near the ends: no jump on the first or the last frame.
        EXPECT_NEAR(ApplyEase(ease, 0.001f), 0.0f, 0.02f) << "ease " << e;
        EXPECT_NEAR(ApplyEase(ease, 0.999f), 1.0f, 0.02f) << "ease " << e;
    }
    EXPECT_GT(ApplyEase(Ease::OutQuad, 0.5f), 0.5f) << "the default eases out";
    EXPECT_GT(ApplyEase(Ease::OutBack, 0.8f), 1.0f) << "back overshoots";
}

TEST(AnimationCurveTest, PassesThroughItsKeysAndFollowsTangents) {
    AnimationCurve curve;
    // Each key is a time, a value and two tangents. The last key's -2 equals the chord slope (-1 -
    // 3) / (3 - 1); the first two keys are flat.
    curve.keys = {{0.0f, 1.0f, 0.0f, 0.0f}, {1.0f, 3.0f, 0.0f, 0.0f}, {3.0f, -1.0f, -2.0f, -2.0f}};
    for (const Keyframe& k : curve.keys) EXPECT_FLOAT_EQ(curve.Evaluate(k.time), k.value);
    EXPECT_FLOAT_EQ(curve.Evaluate(0.5f), 2.0f) << "flat tangents: symmetric S between the first two keys";
    // A straight line would give 1.5 here. The flat Hermite blend is 3 * 0.0625 - 2 * 0.015625 =
    // 0.15625, which puts the curve at 1 + 2 * 0.15625 = 1.3125.
    EXPECT_LT(curve.Evaluate(0.25f), 1.5f) << "flat start eases in";
    EXPECT_FLOAT_EQ(curve.Evaluate(-4.0f), 1.0f) << "clamped before the first key";
    EXPECT_FLOAT_EQ(curve.Evaluate(9.0f), -1.0f) << "clamped after the last key";

    // Tangents equal to the chord slope make the Hermite segment a straight line.
    AnimationCurve line = AnimationCurve::Linear(0.0f, 0.0f, 2.0f, 4.0f);
    for (float t : {0.1f, 0.5f, 1.3f, 1.9f}) EXPECT_NEAR(line.Evaluate(t), 2.0f * t, 1e-5f);

    AnimationCurve bent = curve;
    bent.linear = true;
    EXPECT_FLOAT_EQ(bent.Evaluate(0.25f), 1.5f) << "linear ignores tangents";
    EXPECT_FLOAT_EQ(bent.Evaluate(2.0f), 1.0f);

    EXPECT_EQ(AnimationCurve().Evaluate(0.3f), 0.0f);
    EXPECT_EQ(AnimationCurve::Constant(7.0f).Evaluate(-3.0f), 7.0f);
}

TEST(AnimationCurveTest, LoopingAndPingPongEnds) {
    AnimationCurve saw;
    saw.linear = true;
    saw.keys = {{1.0f, 0.0f}, {3.0f, 2.0f}};
    saw.preWrap = CurveWrap::Loop;
    saw.postWrap = CurveWrap::Loop;
    // The keys span 1 to 3, a period of 2, and the value is the wrapped time minus 1: time 4 wraps
    // to 2, 6.5 to 2.5, and 0 to 2.
    EXPECT_FLOAT_EQ(saw.Evaluate(4.0f), 1.0f);
    EXPECT_FLOAT_EQ(saw.Evaluate(6.5f), 1.5f);
    EXPECT_FLOAT_EQ(saw.Evaluate(0.0f), 1.0f);
    saw.postWrap = CurveWrap::PingPong;
    EXPECT_FLOAT_EQ(saw.Evaluate(4.0f), 1.0f) << "on the way back";
    // Tells the two modes apart: 3.5 is 0.5 past the end and reflects to 2.5, giving 1.5, where
    // Loop would give 0.5.
    EXPECT_FLOAT_EQ(saw.Evaluate(3.5f), 1.5f);
    EXPECT_FLOAT_EQ(saw.Evaluate(5.5f), 0.5f) << "second pass forwards";
}

TEST(AnimationCurveTest, LoadsFromJsonAndRefusesKeysOutOfOrder) {
    AnimationCurve curve;
    ReadContext ok("bike.json");
    ASSERT_TRUE(FieldCodec<AnimationCurve>::Read(
        Json::parse(R"({"keys": [{"time": 0, "value": 0}, {"time": 2, "value": 1}], "postWrap": "loop"})"),
        curve, ok));
    EXPECT_EQ(curve.keys.size(), 2u);
    EXPECT_EQ(curve.postWrap, CurveWrap::Loop);
    WriteContext w;
    EXPECT_EQ(FieldCodec<AnimationCurve>::Write(curve, w)["postWrap"], "loop");

    ReadContext bad("bike.json");
    EXPECT_FALSE(FieldCodec<AnimationCurve>::Read(
        Json::parse(R"({"keys": [{"time": 1, "value": 0}, {"time": 0.5, "value": 1}]})"), curve, bad));
    ASSERT_TRUE(bad.error());
    EXPECT_EQ(bad.error()->place, "/keys/1");
    EXPECT_NE(bad.error()->problem.find("increasing time order"), std::string::npos);
    EXPECT_EQ(curve.keys.size(), 2u) << "a failed load leaves the curve as it was";
    // The refused document also has two keys, so the size alone proves little; its second time is
    // 0.5, and reading 2 here shows the old keys survived.
    EXPECT_EQ(curve.keys[1].time, 2.0f);

    ReadContext word("bike.json");
    EXPECT_FALSE(FieldCodec<AnimationCurve>::Read(Json::parse(R"({"postWrap": "bounce"})"), curve, word));
    EXPECT_NE(word.error()->ToString().find("bike.json at /postWrap: unknown value \"bounce\""),
              std::string::npos)
        << word.error()->ToString();
}

}  // namespace
}  // namespace qv
