/*
 * Samples a Bezier spline component and compares points, directions, velocity and length with
 * values worked out from its control points. Neighbouring segments share a joint, so n segments
 * take 3n+1 points when open, and 3n or 3n+1 when closed. Points are given in the object's local
 * space and come back in world space, so moving or turning the object changes the results.
 */
#include "engine/anim/bezier_spline.h"

#include <gtest/gtest.h>

#include "engine/component_registry.h"
#include "engine/engine.h"
#include "engine/object.h"

namespace qv {
namespace {

// Compares axis by axis and does not stop the test on a mismatch; `what` tells the calls apart in
// the output.
void ExpectNear(Vec3 a, Vec3 b, const char* what) {
    EXPECT_NEAR(a.x, b.x, 1e-4f) << what;
    EXPECT_NEAR(a.y, b.y, 1e-4f) << what;
    EXPECT_NEAR(a.z, b.z, 1e-4f) << what;
}

class BezierSplineTest : public ::testing::Test {
  public:
    Engine engine;
    Scene& scene = engine.CreateScene("Home");
    Object* track = scene.CreateObject("track");
    BezierSpline* spline = track->AddComponent<BezierSpline>();
};

TEST_F(BezierSplineTest, OpenCurveRunsFromItsFirstToItsLastPointInWorldSpace) {
    spline->points = {{0, 0}, {1, 2}, {3, 2}, {4, 0}, {5, -2}, {7, -2}, {8, 0}};
    track->SetPosition({10, 5, 1});
    // A quarter turn maps local (x, y) to (-y, x) before the offset is added, so the end (8, 0)
    // lands at (10, 5 + 8).
    track->SetAngle(90.0f);  // local x points up in the world
    EXPECT_EQ(spline->segmentCount(), 2);
    ExpectNear(spline->GetPoint(0.0f), {10, 5, 1}, "start");
    ExpectNear(spline->GetPoint(0.5f), {10, 9, 1}, "the joint between the segments");
    ExpectNear(spline->GetPoint(1.0f), {10, 13, 1}, "end");
    ExpectNear(spline->GetPoint(7.0f), {10, 13, 1}, "an open curve clamps t");
    ExpectNear(spline->GetPoint(-1.0f), {10, 5, 1}, "an open curve clamps t");
    // A t of 0.25 is the middle of the first of two segments: (p0 + 3 p1 + 3 p2 + p3) / 8 = (2,
    // 1.5) locally, which turns into (-1.5, 2).
    ExpectNear(spline->GetPoint(0.25f), {10 - 1.5f, 5 + 2, 1}, "middle of the first arch, rotated");
    ExpectNear(spline->GetDirection(0.25f), {0, 1, 0}, "along the arch's top");
    // dP/dt at the start: 3 (p1 - p0) per segment, two segments over t.
    ExpectNear(spline->GetVelocity(0.0f), {-12, 6, 0}, "velocity, rotated");
}

TEST_F(BezierSplineTest, ClosedCurveWrapsAroundInEitherLayout) {
    // A rounded square; the 3n+1 layout repeats the first point at the end.
    std::vector<Vec3> ring = {{1, 0},  {1, 0.55f},   {0.55f, 1},   {0, 1},  {-0.55f, 1}, {-1, 0.55f},
                              {-1, 0}, {-1, -0.55f}, {-0.55f, -1}, {0, -1}, {0.55f, -1}, {1, -0.55f}};
    for (bool repeatFirst : {false, true}) {
        // Assigned afresh on each pass, so the second one has 13 points and the first 12; both
        // make four segments.
        spline->points = ring;
        if (repeatFirst) spline->points.push_back(ring.front());
        spline->closed = true;
        EXPECT_EQ(spline->segmentCount(), 4);
        ExpectNear(spline->GetPoint(1.0f), spline->GetPoint(0.0f), "the end is the start");
        // Stays just short of 1, where t would wrap to the start and hide a last segment that ends
        // at the wrong point.
        ExpectNear(spline->GetPoint(0.99999f), {1, 0, 0}, "approaching the start from the last segment");
        ExpectNear(spline->GetPoint(1.25f), spline->GetPoint(0.25f), "t wraps forwards");
        ExpectNear(spline->GetPoint(-0.25f), spline->GetPoint(0.75f), "t wraps backwards");
        ExpectNear(spline->GetPoint(0.25f), {0, 1, 0}, "a quarter round");
        // Handles 0.55 long are close to the 0.5523 with which a cubic approximates a quarter
        // circle, so the length comes near 6.283.
        EXPECT_NEAR(spline->Length(64), 2.0f * kPi, 0.02f) << "close to a unit circle";
    }
    spline->closed = false;
    spline->points = ring;
    spline->points.push_back(ring.front());
    EXPECT_NEAR(spline->GetPoint(1.0f).x, 1.0f, 1e-5f);
}

TEST_F(BezierSplineTest, LoadsFromItsFieldsAndSurvivesTooFewPoints) {
    const ComponentType* type = ComponentRegistry::Global().Find("BezierSpline");
    // Whether the types are registered yet depends on the tests that ran before, so they are added
    // only when the lookup fails, and then looked up again.
    if (!type) RegisterEngineComponents(ComponentRegistry::Global());
    type = ComponentRegistry::Global().Find("BezierSpline");
    ASSERT_NE(type, nullptr);
    auto made = type->create();
    ReadContext ctx("map.json");
    ASSERT_TRUE(type->fields->Read(
        made.get(), Json::parse(R"({"points": [[0, 0], [0, 1], [2, 1], [2, 0]], "closed": true})"), ctx))
        << ctx.error()->ToString();
    auto* loaded = static_cast<BezierSpline*>(track->AttachComponent(std::move(made)));
    EXPECT_TRUE(loaded->closed);
    EXPECT_EQ(loaded->pointCount(), 4);
    // Four points are one whole segment. Its last point is (2, 0), yet a closed curve ends where
    // it began.
    ExpectNear(loaded->GetPoint(1.0f), {0, 0, 0}, "closed, last point taken as the first");
    EXPECT_NEAR(loaded->Length(), loaded->Length(200), 0.01f);

    // Back to the fixture's own spline; the loaded one is a second component on the same object.
    spline->points = {{3, 4}, {5, 5}};
    EXPECT_EQ(spline->segmentCount(), 0);
    ExpectNear(spline->GetPoint(0.5f), {3, 4, 0}, "no whole segment: the first point");
    spline->points.clear();
    ExpectNear(spline->GetPoint(0.5f), track->position(), "no points: the object");
    EXPECT_EQ(spline->Length(), 0.0f);
}

}  // namespace
}  // namespace qv
