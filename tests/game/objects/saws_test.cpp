#include <gtest/gtest.h>

#include <cmath>

#include "engine/anim/bezier_spline.h"
#include "game/objects/cua.h"
#include "game/objects/saw_script.h"
#include "game/objects/saw_trigger_script.h"
#include "game/objects/saw_two.h"
#include "game/objects/stone_saw_script.h"
#include "game/objects/trigger_and_rotation.h"
#include "game/objects/trigger_saw_move_up_map9.h"
#include "trap_fixture.h"

namespace qv::test {
namespace {

class SawsTest : public TrapFixture {
  protected:
    // A kinematic saw with a trigger circle walking `offsets` from `at`.
    template <class Walker>
    Walker* Saw(Vec2 at, std::vector<Vec2> offsets, StateSaws state, float speed, float spin = 0.0f) {
        auto o = Loose("saw", at);
        o->AddComponent<Rigidbody>()->bodyType = RigidbodyType::Kinematic;
        auto* circle = o->AddComponent<CircleCollider>();
        circle->radius = 0.4f;
        circle->isTrigger = true;
        auto* walker = o->AddComponent<Walker>();
        walker->pointArr = std::move(offsets);
        walker->state = state;
        walker->speedSaw = speed;
        walker->speedRotation = spin;
        Enter(std::move(o));
        return walker;
    }
    // The indices of the points reached, in order, over `frames` frames.
    std::vector<int> Reached(const SawPathWalker& walker, int frames) {
        std::vector<int> reached;
        int target = walker.targetpoint();
        for (int i = 0; i < frames; ++i) {
            engine->RunFrames(1);
            if (walker.targetpoint() != target) reached.push_back(target);
            target = walker.targetpoint();
        }
        return reached;
    }
    static Vec2 At(const Component& c) { return c.object().position().xy(); }
    // Runs the components' starts without a physics step, for tests that step a walker by hand.
    void StartWithoutStepping() {
        engine->time().timeScale = 0.0f;
        engine->RunFrames(1);
    }
};

TEST_F(SawsTest, WalkersVisitTheirPointsInTheOrderOfTheirMode) {
    struct Case {
        StateSaws state;
        std::vector<int> order;
    } cases[] = {
        {StateSaws::circle, {1, 2, 0, 1, 2, 0}},
        {StateSaws::TopBot, {1, 2, 1, 0, 1, 2}},
    };
    for (const auto& c : cases) {
        // A = the start, B one metre right, C one metre above B; 0.05 m a step, about 20 steps a side.
        auto* saw = Saw<SawScript>({2, 3}, {{9, 9}, {1, 0}, {1, 1}}, c.state, 0.05f);
        std::vector<int> reached = Reached(*saw, 140);
        reached.resize(std::min(reached.size(), c.order.size()));
        EXPECT_EQ(reached, c.order) << "mode " << static_cast<int>(c.state);
        ASSERT_EQ(saw->pointArr2.size(), 3u);
        EXPECT_EQ(saw->pointArr2[0], Vec2(2, 3)) << "entry 0 is the start, whatever the offset says";
        EXPECT_EQ(saw->pointArr2[2], Vec2(3, 4));
        home.DestroyImmediate(saw->object());
    }
}

TEST_F(SawsTest, ReachingAPointWalkingUpwardsTravelsTwiceInThatStepButNotWalkingDown) {
    auto* saw = Saw<Cua>({0, 0}, {{0, 0}, {1, 0}, {2, 0}}, StateSaws::TopBot, 0.25f);
    auto& rb = *saw->object().GetComponent<Rigidbody>();
    StartWithoutStepping();
    std::vector<float> xs;
    for (int step = 0; step < 16; ++step) {
        saw->FixedStep();
        xs.push_back(rb.position().x);
    }
    // Up: 0.25 0.5 0.75 then 1.0 reached and 1.25 in the same step; 2.0 is the last point (target turns
    // back to 1 without a second move); down: 1.0 reached without a second move (target 0 is lower); at 0
    // the walk turns upwards again, so that arrival moves twice as well.
    std::vector<float> expected{0.25f, 0.5f,  0.75f, 1.25f, 1.5f, 1.75f, 2.0f,  1.75f,
                                1.5f,  1.25f, 1.0f,  0.75f, 0.5f, 0.25f, 0.25f, 0.5f};
    ASSERT_EQ(xs.size(), expected.size());
    for (size_t i = 0; i < xs.size(); ++i) EXPECT_NEAR(xs[i], expected[i], 1e-5f) << "step " << i + 1;
}

TEST_F(SawsTest, AWalkerArrivesWithinTheThresholdOrShakesAcrossThePointForEver) {
    // The point lies 0.975 m away. At 0.14 m a step the saw lands 0.005 m from it and arrives; at 0.15 it
    // lands 0.075 m short, then 0.075 m past, both outside √0.005 ≈ 0.0707, and never arrives.
    struct Case {
        float speed;
        bool arrives;
    } cases[] = {{0.14f, true}, {0.15f, false}};
    for (const auto& c : cases) {
        auto* saw = Saw<SawScript>({0, 0}, {{0, 0}, {0.975f, 0}, {0.975f, 1}}, StateSaws::circle, c.speed);
        auto& rb = *saw->object().GetComponent<Rigidbody>();
        StartWithoutStepping();
        float lo = 10, hi = -10;
        for (int step = 0; step < 60; ++step) {
            saw->FixedStep();
            if (step >= 20) lo = std::min(lo, rb.position().x), hi = std::max(hi, rb.position().x);
        }
        if (c.arrives) {
            EXPECT_NE(saw->targetpoint(), 1) << c.speed;
        } else {
            EXPECT_EQ(saw->targetpoint(), 1) << c.speed;
            EXPECT_NEAR(lo, 0.9f, 1e-4f);
            EXPECT_NEAR(hi, 1.05f, 1e-4f);
        }
        home.DestroyImmediate(saw->object());
    }
}

TEST_F(SawsTest, StandAndShortPathsOnlySpin) {
    auto* stand = Saw<SawScript>({0, 0}, {{0, 0}, {3, 0}}, StateSaws::Stand, 0.1f, 6.0f);
    auto* single = Saw<SawScript>({5, 0}, {{0, 0}}, StateSaws::circle, 0.1f, -3.0f);
    auto* empty = Saw<SawScript>({9, 0}, {}, StateSaws::TopBot, 0.1f, 2.0f);
    engine->RunFrames(40);
    const float steps = static_cast<float>(world().stepCount());
    EXPECT_EQ(At(*stand), Vec2(0, 0));
    EXPECT_EQ(At(*single), Vec2(5, 0));
    EXPECT_EQ(At(*empty), Vec2(9, 0));
    EXPECT_NEAR(stand->object().GetComponent<Rigidbody>()->rotation(), 6.0f * steps, 1e-2f);
    EXPECT_NEAR(single->object().GetComponent<Rigidbody>()->rotation(), -3.0f * steps, 1e-2f);
    EXPECT_NEAR(empty->object().GetComponent<Rigidbody>()->rotation(), 2.0f * steps, 1e-2f);
}

TEST_F(SawsTest, TriggerAndRotationStandsStillUntilTheBikeFrameEnters) {
    auto* saw = Saw<TriggerAndRotation>({4, 0}, {{0, 0}, {0, 3}}, StateSaws::TopBot, 0.05f, 10.0f);
    auto& rb = *saw->object().GetComponent<Rigidbody>();
    // A rider and a wheel pass through first: neither wakes it.
    Object* player = Rider("Player", {0, 0}, {8, 0});
    Object* wheel = Rider("Wheel", {-2, 0}, {8, 0});
    RunSeconds(1.5f);
    ASSERT_GT(player->position().x, 6.0f);
    EXPECT_FALSE(saw->woken());
    EXPECT_EQ(At(*saw), Vec2(4, 0));
    EXPECT_EQ(rb.rotation(), 0.0f);
    home.DestroyImmediate(*wheel);

    Rider("Motor", {0, 0}, {8, 0});
    RunSeconds(1.0f);
    EXPECT_TRUE(saw->woken());
    EXPECT_GT(At(*saw).y, 0.5f);
    EXPECT_GT(rb.rotation(), 100.0f);
}

// A straight spline from (0, 0) to (3, 0): with a linear easing the saw's place along it is 3 m × the
// fraction of the pass.
class SawTwoTest : public SawsTest {
  protected:
    SawTwo* Rail(bool closed, float timeMove) {
        auto spline = Loose("rail", {0, 0});
        auto* curve = spline->AddComponent<BezierSpline>();
        curve->points = {{0, 0}, {1, 0}, {2, 0}, {3, 0}};
        if (closed) curve->points = {{0, 0}, {1, 1}, {2, 1}, {3, 0}, {2, -1}, {1, -1}};
        curve->closed = closed;
        Enter(std::move(spline));
        auto saw = Loose("saw", {0, 0});
        auto* rb = saw->AddComponent<Rigidbody>();
        rb->bodyType = RigidbodyType::Kinematic;
        saw->AddComponent<CircleCollider>()->isTrigger = true;
        auto* two = saw->AddComponent<SawTwo>();
        two->bezierS = curve->refAs<BezierSpline>();
        two->rb = rb->refAs<Rigidbody>();
        two->timeMove = timeMove;
        Enter(std::move(saw));
        return two;
    }
};

TEST_F(SawTwoTest, AnOpenCurveIsRunToTheEndInTimeMoveAndBackInTheNext) {
    SawTwo* saw = Rail(false, 2.0f);
    struct Check {
        float at;  // s
        float x;   // m, where the saw stands
        bool forwards;
    } checks[] = {{1.0f, 1.5f, true}, {2.0f, 3.0f, true}, {3.0f, 1.5f, false}, {4.0f, 0.0f, false}};
    float now = 0.0f;
    for (const auto& c : checks) {
        RunSeconds(c.at - now);
        now = c.at;
        EXPECT_NEAR(saw->lastPoint().x, c.x, 0.08f) << "at " << c.at << " s";
        EXPECT_NEAR(At(*saw).x, saw->lastPoint().x, 0.08f) << "the body follows on the next step";
        // Around the ends the turn may fall either side of the frame; check the direction in between.
        if (c.x != 0.0f && c.x != 3.0f) {
            EXPECT_EQ(saw->huong, c.forwards) << "at " << c.at << " s";
        }
    }
}

TEST_F(SawTwoTest, AClosedCurveWrapsRoundWithoutTurning) {
    SawTwo* saw = Rail(true, 1.0f);
    float before = 0.0f;
    bool wrapped = false;
    for (int i = 0; i < 60; ++i) {
        engine->RunFrames(1);
        EXPECT_TRUE(saw->huong);
        if (saw->currentTime < before) wrapped = true;
        before = saw->currentTime;
    }
    EXPECT_TRUE(wrapped);
}

TEST_F(SawTwoTest, StandsStillWhileThePauseStopsGameTime) {
    SawTwo* saw = Rail(false, 2.0f);
    RunSeconds(0.5f);
    const float t = saw->currentTime;
    engine->time().timeScale = 0.0f;
    RunSeconds(1.0f);
    EXPECT_EQ(saw->currentTime, t);
}

TEST_F(SawsTest, StoneSawGetsAnotherPushEveryTimeItIsSwitchedOn) {
    auto o = Loose("stone", {0, 0});
    auto* rb = o->AddComponent<Rigidbody>();
    rb->gravityScale = 0.0f;
    rb->useAutoMass = false;
    rb->mass = 2.0f;
    o->AddComponent<CircleCollider>();
    auto* stone = o->AddComponent<StoneSawScript>();
    stone->speedStone = 100.0f;
    stone->rb = rb->refAs<Rigidbody>();
    Object* obj = Enter(std::move(o));
    // 100 N on 2 kg for one 0.02 s step: 1 m/s each time.
    engine->RunFrames(4);
    EXPECT_NEAR(rb->velocity().x, 1.0f, 1e-3f);
    obj->SetActive(false);
    obj->SetActive(true);
    engine->RunFrames(4);
    EXPECT_NEAR(rb->velocity().x, 2.0f, 1e-3f);
    EXPECT_NEAR(rb->velocity().y, 0.0f, 1e-6f);
}

TEST_F(SawsTest, SawTriggerScriptSpinsInPlaceEveryPhysicsStep) {
    Object* blade = Body("blade", {1, 1}, RigidbodyType::Kinematic);
    blade->AddComponent<SawTriggerScript>()->speedRotation = -4.0f;
    engine->RunFrames(40);
    EXPECT_NEAR(blade->GetComponent<Rigidbody>()->rotation(), -4.0f * world().stepCount(), 1e-2f);
    EXPECT_EQ(blade->position().xy(), Vec2(1, 1));
}

TEST_F(SawsTest, AHeldSawIsThrownAwayFromItsMarkerOnceTheRiderEnters) {
    Object* saw = Body("saw", {5, 2}, RigidbodyType::Dynamic);
    Object* marker = home.CreateObject("NTN");
    marker->SetPosition({5, 1, 0});  // straight below: the throw goes up
    auto area = Loose("area", {5, 0});
    Area(*area, {1, 1});
    auto* thrower = area->AddComponent<TriggerSawMoveUpMap9>();
    thrower->SawMap9 = saw->GetComponent<Rigidbody>()->refAs<Rigidbody>();
    thrower->NTN = marker->ref();
    thrower->speedSaw = 5000.0f;
    Object* areaObject = Enter(std::move(area));
    RunSeconds(0.5f);
    EXPECT_EQ(saw->position().xy(), Vec2(5, 2)) << "held out of the simulation: no fall";

    Object* rider = Rider("Player", {2, 0}, {10, 0});
    for (int i = 0; i < 20 && saw->GetComponent<Rigidbody>()->velocity().y <= 0.0f; ++i) engine->RunFrames(1);
    EXPECT_GT(saw->GetComponent<Rigidbody>()->velocity().y, 5.0f);
    EXPECT_FALSE(areaObject->GetComponent<BoxCollider>()->enabled()) << "it reacts once";
    (void)rider;
}

}  // namespace
}  // namespace qv::test
