// Moving and rotating platforms in a headless Home scene.
#include <algorithm>
#include <string>

#include "engine/physics/edge_collider.h"
#include "engine/physics/target_joint.h"
#include "game/objects/dichuyen.h"
#include "game/objects/object_can_rotation.h"
#include "objects_fixture.h"

namespace qv {
namespace {

class MovingPlatformsTest : public ObjectsFixture {
  protected:
    // When the shuttle arrived at and left each end, in game seconds since `t0`.
    struct ShuttleTimes {
        // A time of -1 means the event has not been seen; WatchShuttle also uses the sign to tell
        // which phase comes next.
        double arriveFar = -1, leaveFar = -1, arriveHome = -1, leaveHome = -1;
    };
    // Steps one frame at a time and records the four events in order, at most one per frame, by
    // comparing the platform's world x with the far end and with home at x = 0. The platform must
    // therefore start near x = 0, with farX to its right. With farX = 4, 2 m/s and 2 s pauses the
    // times come out near 2, 4, 6 and 8. On a timeout the remaining fields stay -1, and `limit`
    // counts from t0, not from the call.
    ShuttleTimes WatchShuttle(Object* platform, float farX, double t0, double limit = 15.0) {
        ShuttleTimes t;
        const double end = t0 + limit;
        auto x = [&] { return platform->position().x; };
        auto now = [&] { return engine->time().time - t0; };
        while (engine->time().time < end && t.leaveHome < 0) {
            engine->RunFrames(1);
            if (t.arriveFar < 0) {
                if (x() > farX - 1e-3f) t.arriveFar = now();
            } else if (t.leaveFar < 0) {
                if (x() < farX - 1e-3f) t.leaveFar = now();
            } else if (t.arriveHome < 0) {
                if (x() < 1e-3f) t.arriveHome = now();
            } else if (x() > 1e-3f) {
                t.leaveHome = now();
            }
        }
        return t;
    }
};

// A plank on a kinematic body at the origin with its marker 4 m to the right.
std::string Shuttle(const std::string& component, const std::string& extraColliders = "") {
    // extraColliders goes right before the component, so a non-empty value has to end in a comma.
    // The marker is the plank's sibling, not its child, so it stays put while the plank moves.
    return R"({"version": 1, "name": "Shuttle", "children": [
        {"name": "Plank", "components": [
            {"type": "Rigidbody", "bodyType": 1},
            {"type": "BoxCollider", "size": [2, 0.3]}, )" +
           extraColliders + component + R"(]},
        {"name": "Marker", "id": "marker", "position": [4, 0]}]})";
}

TEST_F(MovingPlatformsTest, ShuttlesTakeTheirTravelTimeEachWayAndPauseAtBothEnds) {
    const double STEP = 0.03;  // a frame and a bit: arrivals are seen at frame ends
    {
        SCOPED_TRACE("ObjectMoveAndBack with the default pause");
        Object* s = Build(Shuttle(R"({"type": "ObjectMoveAndBack", "speed": 2, "moveToThis": "marker"})"));
        ASSERT_TRUE(s);
        auto t = WatchShuttle(s->FindChild("Plank"), 4.0f, engine->time().time);
        // Covering 4 m at 2 m/s takes 2 s and the default pause is also 2 s, which puts one full
        // cycle at 8 s, inside the 15 s limit.
        EXPECT_NEAR(t.arriveFar, 2.0, STEP);
        EXPECT_NEAR(t.leaveFar - t.arriveFar, 2.0, STEP);
        EXPECT_NEAR(t.arriveHome - t.leaveFar, 2.0, STEP);
        EXPECT_NEAR(t.leaveHome - t.arriveHome, 2.0, STEP);
        home.Destroy(*s);
        engine->RunFrames(1);
    }
    {
        SCOPED_TRACE("ObjectMoveAndBackScript started by the rider");
        // The trigger area reaches from the plank's centre line up 2 m. The first edge lies along
        // the plank's top, at half its 0.3 m height, and the second stands at its right end. Their
        // order matters, since the test expects the second one to be switched off.
        Object* s = Build(Shuttle(
            R"({"type": "ObjectMoveAndBackScript", "speed": 2, "moveToThis": "marker", "timeBackToOldPosition": 0.5,
                "triggerWithWho": "Player", "delay": 1.0})",
            R"({"type": "BoxCollider", "isTrigger": true, "size": [2, 2], "offset": [0, 1]},
               {"type": "EdgeCollider", "points": [[-1, 0.15], [1, 0.15]]},
               {"type": "EdgeCollider", "points": [[1, 0.15], [1, 1.5]]}, )"));
        ASSERT_TRUE(s);
        Object* plank = s->FindChild("Plank");
        engine->RunFrames(40);
        EXPECT_EQ(plank->position().x, 0.0f) << "asleep until the entry";
        Object* rider = Entrant("Player");
        Enter(rider, {0, 1});
        engine->RunFrames(1);
        std::vector<EdgeCollider*> edges;
        plank->GetComponentsInChildren(edges);
        ASSERT_EQ(edges.size(), 2u);
        EXPECT_TRUE(edges[0]->enabled());
        EXPECT_FALSE(edges[1]->enabled()) << "the second edge drops";
        Enter(rider, {-50, 50});
        // The entry came during the frame just run, so the clock is set back by one 0.025 s frame.
        // Counted from there, the plank arrives at about 3.0 s, leaves at 3.5, is home at 5.5 and
        // leaves again at 6.0.
        auto t = WatchShuttle(plank, 4.0f, engine->time().time - 0.025);
        // The start waits for a frame end and the first move for the next step.
        EXPECT_NEAR(t.arriveFar, 1.0 + 2.0, 2 * STEP) << "delay, then the trip";
        EXPECT_NEAR(t.leaveFar - t.arriveFar, 0.5, STEP);
        EXPECT_NEAR(t.arriveHome - t.leaveFar, 2.0, STEP);
        EXPECT_NEAR(t.leaveHome - t.arriveHome, 0.5, STEP);
    }
}

TEST_F(MovingPlatformsTest, AShuttleWhoseMarkerIsAtAnotherDepthNeverTurnsBack) {
    Object* s = Build(Shuttle(R"({"type": "ObjectMoveAndBack", "speed": 2, "moveToThis": "marker"})"));
    ASSERT_TRUE(s);
    // Only the depth differs: the marker keeps x = 4 but moves to z = 1. Within 10 s the plank
    // gets close yet must stay below x = 4, although 4 m at 2 m/s would take just 2 s.
    s->FindChild("Marker")->SetPosition({4, 0, 1});
    Object* plank = s->FindChild("Plank");
    RunSeconds(10.0);
    EXPECT_GT(plank->position().x, 3.5f);
    EXPECT_LT(plank->position().x, 4.0f);
    EXPECT_EQ(s->FindChild("Marker")->position(), Vec3(4, 0, 1));
}

TEST_F(MovingPlatformsTest, AShuttleMissingItsEdgesOrMarkerSaysSoAndDoesNotCrash) {
    Object* s =
        Build(Shuttle(R"({"type": "ObjectMoveAndBackScript", "speed": 2, "triggerWithWho": "Player"})",
                      R"({"type": "BoxCollider", "isTrigger": true, "size": [2, 2]}, )"));
    ASSERT_TRUE(s);
    Object* rider = Entrant("Player");
    Enter(rider, {0, 0});
    RunSeconds(0.5);
    EXPECT_TRUE(Logged("has 0 edge colliders"));
    EXPECT_TRUE(Logged("needs a moveToThis marker"));
}

// A straight open curve from (0, 0) to (4, 0) whose control points make x = 4 t.
std::string SplineRider(bool closed, bool loop) {
    // With timeMove at 1 the cart covers the 4 m of the open curve in one second, so its x is 4
    // times the elapsed pass time. The ids tie the component to the curve and to the body on its
    // own object.
    return R"({"version": 1, "name": "Ride", "children": [
        {"name": "Curve", "components": [{"type": "BezierSpline", "id": "curve", "closed": )" +
           std::string(closed ? "true" : "false") + R"(,
            "points": [[0, 0], [1.3333333, 0], [2.6666667, 0], [4, 0]]}]},
        {"name": "Cart", "components": [{"type": "Rigidbody", "id": "cart", "bodyType": 1},
            {"type": "BoxCollider", "size": [1, 0.2]},
            {"type": "Dichuyen", "bezierS": "curve", "rb": "cart", "timeMove": 1.0, "loop": )" +
           (loop ? "true" : "false") + "}]}]}";
}

TEST_F(MovingPlatformsTest, DichuyenRunsOnceOrTurnsBackAtTheEndOfAnOpenCurve) {
    for (bool loop : {false, true}) {
        SCOPED_TRACE(loop ? "loop" : "once");
        Object* ride = Build(SplineRider(false, loop));
        ASSERT_TRUE(ride);
        Object* cart = ride->FindChild("Cart");
        auto* d = cart->GetComponent<Dichuyen>();
        float minX = 10, maxX = -10;
        int turns = 0;
        bool wasGoing = d->huong;
        double atHalfAndAHalf = 0;
        const double t0 = engine->time().time;
        while (engine->time().time < t0 + 5.0) {
            engine->RunFrames(1);
            EXPECT_GE(d->currentTime, 0.0f);
            EXPECT_LE(d->currentTime, d->timeMove);
            minX = std::min(minX, cart->position().x);
            maxX = std::max(maxX, cart->position().x);
            if (d->huong != wasGoing) ++turns;
            wasGoing = d->huong;
            if (atHalfAndAHalf == 0 && engine->time().time >= t0 + 1.5) atHalfAndAHalf = cart->position().x;
        }
        EXPECT_GE(minX, -1e-4f);
        EXPECT_LE(maxX, 4.0f + 1e-4f);
        if (loop) {
            // A 1 s pass flips the direction near 1, 2, 3 and 4 s; the fifth flip is due at about
            // 5 s, where sampling ends. At 1.5 s the cart is halfway back, at x = 2, and the 0.2 m
            // tolerance covers two frames of 0.1 m.
            EXPECT_EQ(turns, 4) << "back at 1 s, forth at 2 s ...";
            EXPECT_NEAR(atHalfAndAHalf, 2.0f, 0.2f);
        } else {
            EXPECT_EQ(turns, 0);
            EXPECT_NEAR(atHalfAndAHalf, 4.0f, 1e-3f);
            EXPECT_NEAR(cart->position().x, 4.0f, 1e-3f) << "stays at the end";
        }
        // Enabling starts the pass again.
        cart->SetActive(false);
        cart->SetActive(true);
        // Checked before another frame runs, so the reset has to happen in the activation itself.
        EXPECT_EQ(d->currentTime, 0.0f);
        home.Destroy(*ride);
        engine->RunFrames(1);
    }
}

TEST_F(MovingPlatformsTest, DichuyenGoesRoundAClosedCurve) {
    Object* ride = Build(SplineRider(true, true));
    ASSERT_TRUE(ride);
    auto* d = ride->FindChild("Cart")->GetComponent<Dichuyen>();
    int wraps = 0;
    float last = 0;
    for (int i = 0; i < 200; ++i) {  // 5 s
        engine->RunFrames(1);
        // A wrap shows as currentTime falling below the last frame's value. The passes end near 1,
        // 2, 3 and 4 s, and huong must stay true because the cart starts over instead of turning
        // round.
        if (d->currentTime < last) ++wraps;
        EXPECT_TRUE(d->huong);
        last = d->currentTime;
    }
    EXPECT_EQ(wraps, 4);
}

TEST_F(MovingPlatformsTest, DichuyenWithoutAPassLengthSaysSoAndStaysPut) {
    Object* ride = Build(SplineRider(false, true));
    ASSERT_TRUE(ride);
    Object* cart = ride->FindChild("Cart");
    // Set after Build, since SplineRider writes 1.0 into the template, and before the first frame,
    // so that no frame runs with a valid pass length.
    cart->GetComponent<Dichuyen>()->timeMove = 0.0f;
    RunSeconds(0.5);
    EXPECT_TRUE(Logged("needs a timeMove above 0"));
    EXPECT_EQ(cart->position().x, 0.0f);
}

TEST_F(MovingPlatformsTest, TurningPiecesWaitForTheBikeAndStopOneStepPastTheirAngle) {
    struct Case {
        const char* type;
        // The turn goes in steps of 90 * 0.02 = 1.8 degrees. After 25 steps it stands at 45, the
        // first value beyond 44, and one more step brings it to 46.8; the mirrored case ends at
        // -46.8. The 26 steps take 0.52 s, within the second the test waits.
        float stop, expected;
    };
    for (Case c : {Case{"ObjectCanRotation", 44.0f, 46.8f}, Case{"ObjectCanRotation2", -44.0f, -46.8f}}) {
        SCOPED_TRACE(c.type);
        Object* bridge = Build(std::string(R"({"version": 1, "name": "Bridge", "components": [
            {"type": "Rigidbody", "bodyType": 1},
            {"type": "BoxCollider", "isTrigger": true, "size": [1, 1]},
            {"type": ")") + c.type +
                               R"(", "xoayToiGocBaoNhieu": )" + std::to_string(c.stop) +
                               R"(, "tocDoXoay": 90}]})");
        ASSERT_TRUE(bridge);
        auto* body = bridge->GetComponent<Rigidbody>();
        auto* area = bridge->GetComponent<BoxCollider>();
        Object* rider = Entrant("Player");
        Enter(rider, {0, 0});
        RunSeconds(0.5);
        EXPECT_EQ(body->rotation(), 0.0f) << "only the bike's body counts";
        EXPECT_TRUE(area->enabled());
        Object* bike = Entrant("Motor");
        Enter(bike, {0.2f, 0});
        RunSeconds(1.0);
        EXPECT_FALSE(area->enabled()) << "the collider found at start goes off";
        EXPECT_NEAR(body->rotation(), c.expected, 1e-3f);
        RunSeconds(1.0);
        EXPECT_NEAR(body->rotation(), c.expected, 1e-3f) << "and stays there";
        for (Object* o : {bridge, rider, bike}) home.Destroy(*o);
        engine->RunFrames(1);
    }
}

TEST_F(MovingPlatformsTest, SpinnersTurnAtTheirRateOfGameTimeAtAnyFrameRate) {
    for (int fps : {40, 25, 60}) {
        SCOPED_TRACE(fps);
        engine->time().targetFrameRate = fps;
        Object* bar = Build(R"({"version": 1, "name": "Bar", "rotation": 10,
            "components": [{"type": "RotateZ", "speed": -30}],
            "children": [{"name": "Star", "components": [{"type": "Rotate"}]}]})");
        ASSERT_TRUE(bar);
        engine->RunFrames(1);
        Object* star = bar->FindChild("Star");
        // Baselines are taken after one frame, and the rates are checked against measured time
        // because RunSeconds ends on a whole frame, which may lie past 2 s. The angles must not
        // wrap: z falls by about 60 degrees to roughly -50, and y gains about 200. The star sets
        // no speed, so 100 is its default.
        const float z1 = bar->rotation().z, y1 = star->rotation().y;
        EXPECT_LT(z1, 10.0f) << "clockwise";
        const double t0 = engine->time().time;
        RunSeconds(2.0);
        const float elapsed = static_cast<float>(engine->time().time - t0);
        EXPECT_NEAR(bar->rotation().z - z1, -30.0f * elapsed, 1e-3f);
        EXPECT_NEAR(star->rotation().y - y1, 100.0f * elapsed, 1e-2f);
        engine->time().timeScale = 0.0f;
        const float frozen = bar->rotation().z;
        // Counts frames, because RunSeconds waits for game time, which stands still at a time
        // scale of 0, and would not return. For the same reason the scale goes back to 1 before
        // the next pass.
        engine->RunFrames(20);
        EXPECT_EQ(bar->rotation().z, frozen) << "the pause stops it";
        engine->time().timeScale = 1.0f;
        home.Destroy(*bar);
        engine->RunFrames(1);
    }
}

TEST_F(MovingPlatformsTest, FollowersChaseTheirMarkerWhereverItGoes) {
    Object* set = Build(R"({"version": 1, "name": "Followers", "children": [
        {"name": "Marker", "id": "marker", "position": [3, 0]},
        {"name": "Plank", "components": [{"type": "Rigidbody", "bodyType": 1}, {"type": "BoxCollider"},
            {"type": "MoveObjectScript", "speed": 5, "moveToThis": "marker"}]},
        {"name": "Arrow", "position": [0, 2], "components": [{"type": "ArrowMove", "speed": 5, "moveToThis": "marker"}]},
        {"name": "Crate", "position": [3, -2], "components": [{"type": "Rigidbody", "gravityScale": 0},
            {"type": "BoxCollider"}, {"type": "TargetJoint", "id": "pull"},
            {"type": "JointTargetPosition", "target": "marker", "joint": "pull"}]}]})");
    ASSERT_TRUE(set);
    Object* marker = set->FindChild("Marker");
    // At 5 m/s the plank's 3 m take 0.6 s and the arrow's 3.6 m take 0.72 s, so one second is
    // enough. The second leg, from (3, 0) to (6, 1), is 3.2 m or 0.63 s.
    RunSeconds(1.0);
    EXPECT_NEAR(Distance(set->FindChild("Plank")->position(), marker->position()), 0.0f, 1e-3f);
    EXPECT_EQ(set->FindChild("Arrow")->position(), marker->position());
    marker->SetPosition({6, 1, 0});
    RunSeconds(1.0);
    EXPECT_NEAR(Distance(set->FindChild("Plank")->position(), marker->position()), 0.0f, 1e-3f);
    EXPECT_EQ(set->FindChild("Arrow")->position(), marker->position());
    EXPECT_EQ(set->FindChild("Crate")->GetComponent<TargetJoint>()->target, Vec2(6, 1));
    // It was 4.2 m away; the plank now sits on the marker, so the crate comes to rest against it.
    EXPECT_LT(Distance(set->FindChild("Crate")->position(), marker->position()), 1.5f) << "pulled towards it";
}

}  // namespace
}  // namespace qv
