// How the bike feels, from headless rides of moto 0: a brisk start, a lean in the air that turns while it is
// held and stops when it is let go, a wheelie under gas that a short lean does not loop, forgiving landings
// on the wheels, and a crash that throws rider and bike apart when the head or the frame's top comes down
// first. The stunt run ends the lot with a flip over the gap and the deadly box.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "engine/log.h"
#include "engine/object.h"
#include "engine/physics/rigidbody.h"
#include "game/bike/moto_controller.h"
#include "game/bike/player_manager.h"
#include "scenarios/bike_scenario.h"
#include "scenarios/scripted_ride.h"
#include "scenarios/stunt_terrain.h"

namespace qv {
namespace {

InputScript Script(const char* text) {
    std::string error;
    auto script = InputScript::Parse(text, "test", &error);
    EXPECT_TRUE(script) << error;
    return script ? *script : InputScript{};
}

BikeScenarioOptions OnTheStuntRun() {
    BikeScenarioOptions o;
    o.terrain = false;
    o.audio = true;
    return o;
}

class BikeFeelTest : public ::testing::Test {
  protected:
    BikeFeelTest() { Log::SetStderr(false); }
    ~BikeFeelTest() override { Log::SetStderr(true); }
};

TEST_F(BikeFeelTest, FullGasFromRestIsBriskAndNearTopSpeedAfterTwoSeconds) {
    BikeScenario scenario(OnTheStuntRun());
    StuntTerrain::Build(scenario.home());
    ScriptedRide ride(scenario.engine(), *scenario.rider(), Script("0 gas press\n"));
    std::vector<float> speed;  // at 0.5 s, 1 s, 2 s and 3 s
    float steepest = 0.0f;
    for (double at : {0.5, 1.0, 2.0, 3.0}) {
        ride.Run(at, true, [&] {
            steepest = std::max(steepest, std::fabs(WrapAngle(scenario.frame()->rotation())));
            return false;
        });
        speed.push_back(scenario.frame()->velocity().x);
    }
    ASSERT_LT(scenario.frame()->position().x, StuntTerrain::KICKER_START) << "all of it on the flat";
    EXPECT_GT(speed[0], 2.0f) << "moving off at once";
    EXPECT_GT(speed[1], 6.0f);
    EXPECT_GT(speed[2], 0.93f * speed[3]) << "top speed is about two seconds away";
    EXPECT_GT(speed[3], 12.0f);
    EXPECT_LT(speed[3], 16.0f);
    EXPECT_LT(steepest, 5.0f) << "full gas from rest is no wheelie over backwards";
    EXPECT_EQ(ride.stats().crashes, 0);
}

// Off the kicker at full gas, a lean pressed just after take-off for `hold` seconds (or held to the landing).
struct AirLean {
    double hold;
    bool back;
};

struct AirLeanResult {
    double takeoff = -1.0;     // ride s when the wheels left the lip
    double fullTurn = -1.0;    // ride s when the frame had turned a whole way round since take-off
    double released = -1.0;    // ride s the lean was let go
    float releaseSpin = 0.0f;  // deg/s of the frame then
    double halved = -1.0;      // ride s the spin had fallen to half of that
    float laterSpin = 0.0f;    // deg/s 0.6 s after the release
};

AirLeanResult RideAirLean(const AirLean& c) {
    BikeScenario scenario(OnTheStuntRun());
    StuntTerrain::Build(scenario.home());
    constexpr double PRESS = 5.45;  // just past the lip
    const char* action = c.back ? "lean_back" : "lean_forward";
    std::string script = "0 gas press\n" + std::to_string(PRESS) + " " + action + " press\n";
    if (c.hold > 0.0) script += std::to_string(PRESS + c.hold) + " " + action + " release\n";
    ScriptedRide ride(scenario.engine(), *scenario.rider(), Script(script.c_str()));
    ride.Run(4.5);
    AirLeanResult r;
    const float sign = c.back ? 1.0f : -1.0f;
    float turned = 0.0f, last = scenario.frame()->rotation();
    ride.Run(9.0, true, [&] {
        MotoController* controller = scenario.controller();
        const float now = scenario.frame()->rotation();
        if (r.takeoff >= 0.0) turned += sign * (now - last);
        last = now;
        const float spin = sign * scenario.frame()->angularVelocity();
        const double t = ride.rideSeconds();
        if (r.takeoff < 0.0 && controller->timeFly() > 0.0f &&
            scenario.frame()->position().x > StuntTerrain::KICKER_LIP)
            r.takeoff = t - controller->timeFly();
        if (r.fullTurn < 0.0 && turned >= 360.0f) r.fullTurn = t;
        if (c.hold > 0.0 && r.released < 0.0 && t >= PRESS + c.hold - 1e-6) {
            r.released = t;
            r.releaseSpin = spin;
        }
        if (r.released >= 0.0 && r.halved < 0.0 && spin <= 0.5f * r.releaseSpin) r.halved = t;
        if (r.released >= 0.0 && t <= r.released + 0.6 + 1e-6) r.laterSpin = spin;
        return r.takeoff >= 0.0 && controller->timeFly() == 0.0f;
    });
    return r;
}

// The lean in the air is a turn the player holds and lets go: held, a whole back flip takes a little over a
// second; let go, the spin dies away within a few tenths, so a short lean does not leave the bike spinning
// into the ground.
TEST_F(BikeFeelTest, LeanInTheAirTurnsWhileHeldAndDiesAwayWhenLetGo) {
    {
        SCOPED_TRACE("lean back held from the lip");
        AirLeanResult r = RideAirLean({0.0, true});
        ASSERT_GE(r.takeoff, 0.0) << "the bike left the lip";
        ASSERT_GE(r.fullTurn, 0.0) << "no full turn in the air";
        EXPECT_GE(r.fullTurn - r.takeoff, 1.0) << "a flip is a move, not a twitch";
        EXPECT_LE(r.fullTurn - r.takeoff, 1.3) << "a flip fits in a long jump";
    }
    const AirLean released[] = {{0.2, true}, {0.35, true}, {0.6, true}, {0.35, false}};
    for (const AirLean& c : released) {
        SCOPED_TRACE(::testing::Message()
                     << (c.back ? "lean back" : "lean forward") << " for " << c.hold << " s");
        AirLeanResult r = RideAirLean(c);
        ASSERT_GE(r.released, 0.0) << "landed before the lean was let go";
        EXPECT_GT(r.releaseSpin, 100.0f) << "the lean turns the bike";
        ASSERT_GE(r.halved, 0.0) << "the spin never halved before the landing";
        EXPECT_LE(r.halved - r.released, 0.3) << "the spin slows to half within about 0.3 s";
        EXPECT_LT(r.laterSpin, 0.15f * r.releaseSpin) << "and has all but stopped 0.6 s after";
    }
}

// On the flat under full gas, a lean back of 0.5 s lifts the front into a wheelie that comes back down, at
// any moment of the run-up: from a standstill and all the while the bike gathers speed.
TEST_F(BikeFeelTest, ALeanBackTapUnderGasRaisesAWheelieThatComesBackDown) {
    for (double at : {0.0, 0.25, 0.5, 0.75, 1.0, 1.5}) {
        SCOPED_TRACE(::testing::Message() << "lean back at " << at << " s");
        BikeScenario scenario(OnTheStuntRun());
        StuntTerrain::Build(scenario.home());
        std::string script = "0 gas press\n" + std::to_string(at) + " lean_back press\n" +
                             std::to_string(at + 0.5) + " lean_back release\n";
        ScriptedRide ride(scenario.engine(), *scenario.rider(), Script(script.c_str()));
        float highest = 0.0f, settled = 90.0f;
        ride.Run(at + 2.5, true, [&] {
            const float pitch = WrapAngle(scenario.frame()->rotation());
            highest = std::max(highest, pitch);
            if (ride.rideSeconds() > at + 2.0) settled = std::min(settled, std::fabs(pitch));
            return false;
        });
        ASSERT_LT(scenario.frame()->position().x, StuntTerrain::KICKER_START) << "all of it on the flat";
        EXPECT_EQ(ride.stats().crashes, 0);
        EXPECT_GT(highest, 7.0f) << "the front comes up";
        EXPECT_LT(highest, 60.0f) << "short of the balance point, where a wheelie turns into a loop";
        EXPECT_LT(settled, 3.0f) << "back on both wheels";
    }
}

// Dropped from a standstill onto flat ground: on the wheels it survives tipped well forward or back; on the
// head or the frame's top it is a crash, and the crash throws the rider off and the wheels out of the frame.
TEST_F(BikeFeelTest, LandingsOnTheWheelsForgiveAnAngleAndHeadOrFrameFirstCrashesApart) {
    struct Case {
        float angle;  // deg, counter-clockwise: nose up
        bool crash;
    };
    const Case cases[] = {{-60.0f, false}, {-40.0f, false}, {-20.0f, false}, {0.0f, false},  {20.0f, false},
                          {40.0f, false},  {60.0f, false},  {120.0f, true},  {180.0f, true}, {-120.0f, true}};
    for (float height : {1.0f, 3.0f})
        for (const Case& c : cases) {
            SCOPED_TRACE(::testing::Message() << "angle " << c.angle << ", height " << height);
            BikeScenarioOptions o;
            o.audio = true;
            o.start = {0.0f, height};
            BikeScenario scenario(o);
            scenario.rider()->object().SetAngle(c.angle);
            ScriptedRide ride(scenario.engine(), *scenario.rider(), InputScript{});
            ride.Run(3.0);
            EXPECT_EQ(ride.stats().crashes, c.crash ? 1 : 0);
            if (!c.crash) continue;
            // Apart: a second after the crash the rider lies away from the bike and no wheel sits on its
            // axle.
            Rigidbody* frame = scenario.frame();
            Rigidbody* torso = scenario.rider()->player.Get();
            Rigidbody* back = scenario.controller()->wheel.Get();
            auto gap = [](Rigidbody* a, Rigidbody* b) { return (a->position() - b->position()).Length(); };
            float riderGap = gap(torso, frame), wheelGap = gap(back, frame);
            ride.Run(ride.rideSeconds() + 1.0, false);
            EXPECT_GT(gap(torso, frame), riderGap + 0.5f) << "the rider was thrown off";
            EXPECT_GT(gap(back, frame), wheelGap + 0.3f) << "the back wheel left its axle";
        }
}

// The whole stunt run: speed on the flat, a back flip over the long gap that counts on landing, and the
// deadly box after the landing ends the ride.
TEST_F(BikeFeelTest, TheStuntRunFlipsOverTheGapAndCrashesOnTheBox) {
    BikeScenario scenario(OnTheStuntRun());
    StuntTerrain::Build(scenario.home());
    ScriptedRide ride(scenario.engine(), *scenario.rider(), Script(StuntTerrain::RIDE_INPUTS));
    float longestFlight = 0.0f;
    const RideStats& s = ride.Run(15.0, true, [&] {
        if (MotoController* c = scenario.controller()) longestFlight = std::max(longestFlight, c->timeFly());
        return false;
    });
    EXPECT_GT(s.maxSpeed, 12.0f);
    EXPECT_GT(longestFlight, MotoController::FLIP_FLIGHT_SECONDS);
    EXPECT_EQ(s.flipPublishes, 1);
    EXPECT_EQ(s.flips, 1) << "one back flip";
    ASSERT_EQ(s.crashes, 1);
    EXPECT_NEAR(scenario.frame()->position().x, StuntTerrain::BOX_X, 2.0f) << "the crash is on the box";
    EXPECT_TRUE(scenario.rider()->isDie());
}

}  // namespace
}  // namespace qv
