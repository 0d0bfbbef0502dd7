// How the bike feels, from headless rides of moto 0: a brisk start, a back flip in about a second of air,
// forgiving landings on the wheels, and a crash that throws rider and bike apart when the head or the
// frame's top comes down first. The stunt run ends the lot with a flip over the gap and the deadly box.
#include <gtest/gtest.h>

#include <cmath>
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

TEST_F(BikeFeelTest, HoldingLeanBackOffTheKickerTurnsAFullBackFlipInAboutASecondOfAir) {
    BikeScenario scenario(OnTheStuntRun());
    StuntTerrain::Build(scenario.home());
    ScriptedRide ride(scenario.engine(), *scenario.rider(), Script("0 gas press\n5.25 lean_back press\n"));
    ride.Run(4.5);  // on the flat, up to speed
    float turned = 0.0f, last = scenario.frame()->rotation();
    double takeoff = -1.0, fullTurn = -1.0;
    ride.Run(8.0, true, [&] {
        float now = scenario.frame()->rotation();
        if (takeoff >= 0.0) turned += now - last;
        last = now;
        if (takeoff < 0.0 && scenario.controller()->timeFly() > 0.0f &&
            scenario.frame()->position().x > StuntTerrain::KICKER_LIP)
            takeoff = ride.rideSeconds() - scenario.controller()->timeFly();
        if (fullTurn < 0.0 && turned >= 360.0f) fullTurn = ride.rideSeconds();
        return fullTurn >= 0.0 || (takeoff >= 0.0 && scenario.controller()->timeFly() == 0.0f);
    });
    ASSERT_GE(takeoff, 0.0) << "the bike left the lip";
    ASSERT_GE(fullTurn, 0.0) << "no full turn in the air";
    EXPECT_GT(fullTurn - takeoff, 0.7);
    EXPECT_LT(fullTurn - takeoff, 1.15) << "about a second of air";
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
