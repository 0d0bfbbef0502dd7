// The autopilot on the bike's proving ground and on the game's maps, and the scripted rides that ship with
// the maps: every map can be finished, and its star limits keep pace with the autopilot.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "engine/log.h"
#include "engine/object.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/circle_collider.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody.h"
#include "engine/scene.h"
#include "game/bike/player_manager.h"
#include "game/core/gameplay_manager.h"
#include "game/maps/map_manager.h"
#include "game/pilot/autopilot.h"
#include "scenarios/bike_scenario.h"
#include "scenarios/map_ride.h"
#include "scenarios/scripted_ride.h"
#include "scenarios/test_terrain.h"

namespace qv {
namespace {

class AutopilotTest : public ::testing::Test {
  protected:
    AutopilotTest() { Log::SetStderr(false); }
    ~AutopilotTest() override { Log::SetStderr(true); }
};

TEST_F(AutopilotTest, RidesTheWholeProvingGroundAndLandsTheLongFlightOnItsWheels) {
    BikeScenario scenario;
    ASSERT_NE(scenario.rider(), nullptr);
    ScriptedRide ride(scenario.engine(), *scenario.rider(), InputScript{});
    MapRide::Pilot pilot = MapRide::AutopilotPilot();
    float flight = 0.0f, longestFlight = 0.0f, longestFrom = 0.0f, from = 0.0f;
    while (ride.rideSeconds() < 90.0 && ride.stats().crashes == 0 &&
           ride.stats().distance < TestTerrain::END - 15.0f) {
        pilot(ride);
        ride.Frame();
        const AutopilotView view = Autopilot::Look(*scenario.rider());
        if (view.grounded()) {
            flight = 0.0f;
            continue;
        }
        if (flight == 0.0f) from = view.position.x;
        flight += static_cast<float>(scenario.engine().time().deltaTime);
        if (flight > longestFlight) longestFlight = flight, longestFrom = from;
    }
    EXPECT_EQ(ride.stats().crashes, 0);
    EXPECT_GT(ride.stats().distance, TestTerrain::END - 15.0f)
        << "through the tunnel and over the launch pit, in " << ride.rideSeconds() << " s";
    // Long enough in the air for a flip, and the flight is the launch ramp's, not a tumble elsewhere.
    EXPECT_GT(longestFlight, 1.5f);
    EXPECT_NEAR(longestFrom, TestTerrain::LAUNCH_LIP, 3.0f);
    EXPECT_EQ(ride.stats().upsideDownSeconds, 0.0f) << "it lands on its wheels";
    // Only the four controls: every press it made is in its recording, and there are some of each kind.
    bool gas = false, lean = false;
    for (const RideEvent& e : ride.recorded().events) {
        gas |= e.action == RideAction::Gas;
        lean |= e.action == RideAction::LeanBack || e.action == RideAction::LeanForward;
    }
    EXPECT_TRUE(gas && lean);
}

TEST_F(AutopilotTest, SeesTheGroundAheadItsWheelsOnItAndAGapAsNothing) {
    BikeScenario scenario;
    scenario.engine().RunFrames(20);  // settled on its wheels
    AutopilotView view = Autopilot::Look(*scenario.rider());
    ASSERT_TRUE(view.valid);
    EXPECT_TRUE(view.backDown && view.frontDown) << "standing on flat ground";
    EXPECT_NEAR(view.GroundAt(10.0f), TestTerrain::GroundHeight(10.0f), 0.05f);
    EXPECT_NEAR(view.SlopeAt(view.position.x), 0.0f, 1.0f) << "the start is flat";
    EXPECT_TRUE(std::isnan(view.GroundAt(view.position.x + Autopilot::SAMPLE_AHEAD + 5.0f)))
        << "out of sight";
    EXPECT_EQ(view.ClearanceOver(0.0f, 20.0f), std::numeric_limits<float>::infinity()) << "open sky";

    // Before the launch ramp's lip: the pit beyond is nothing, the landing past it is ground again.
    scenario.Respawn(Vec2{TestTerrain::LAUNCH_LIP - 4.0f,
                          TestTerrain::GroundHeight(TestTerrain::LAUNCH_LIP - 4.0f) + 2.0f});
    scenario.engine().RunFrames(2);
    view = Autopilot::Look(*scenario.rider());
    EXPECT_FALSE(view.grounded()) << "dropped from 2 m";
    EXPECT_TRUE(std::isnan(view.GroundAt(TestTerrain::LAUNCH_LIP + 5.0f)));
    EXPECT_NEAR(view.GroundAt(TestTerrain::LAUNCH_LANDING + 2.0f),
                TestTerrain::GroundHeight(TestTerrain::LAUNCH_LANDING + 2.0f), 0.05f);
}

TEST_F(AutopilotTest, SeesTheFloorOfATunnelAndTheRoomUnderItsCeiling) {
    BikeScenario scenario;
    const float x = TestTerrain::TUNNEL_START - 6.0f;
    scenario.Respawn(Vec2{x, 0.05f});
    scenario.engine().RunFrames(2);
    const AutopilotView view = Autopilot::Look(*scenario.rider());
    ASSERT_TRUE(view.valid);
    // Rays from above meet the roof first; the floor under it is the ground, not the rock on top.
    for (float at : {TestTerrain::TUNNEL_START + 2.0f, TestTerrain::TUNNEL_START + 15.0f})
        EXPECT_NEAR(view.GroundAt(at), TestTerrain::GroundHeight(at), 0.05f) << "at " << at;
    EXPECT_NEAR(view.ClearanceOver(TestTerrain::TUNNEL_START, TestTerrain::TUNNEL_START + 4.0f),
                TestTerrain::TUNNEL_ROOM, 0.05f);
    EXPECT_EQ(view.ClearanceOver(x - 2.0f, x + 2.0f), std::numeric_limits<float>::infinity());
}

// A barrier across the flat start, or a blade hanging in the rider's way: the autopilot comes to rest short
// of it without touching it, waits while it stays, and rides on once it has gone.
TEST_F(AutopilotTest, StopsShortOfWhatStandsInTheWayAndGoesOnWhenItHasGone) {
    struct Case {
        const char* name;
        const char* layer;
        bool blade;
        float height;  // of its centre over the ground, m
    };
    for (const Case c : {Case{"barrier", "Platform", false, 1.0f}, Case{"saw", "Saw", true, 1.8f}}) {
        SCOPED_TRACE(c.name);
        BikeScenario scenario;
        ASSERT_NE(scenario.rider(), nullptr);
        constexpr float AT = 24.0f;
        Object* block = scenario.home().CreateObject(c.name);
        block->SetLayer(scenario.home().physics()->layers().NameToLayer(c.layer));
        block->SetPosition({AT, TestTerrain::GroundHeight(AT) + c.height, 0.0f});
        if (c.blade)
            block->AddComponent<CircleCollider>()->SetRadius(0.7f);
        else
            block->AddComponent<BoxCollider>()->SetSize({0.4f, 2.0f});

        ScriptedRide ride(scenario.engine(), *scenario.rider(), InputScript{});
        MapRide::Pilot pilot = MapRide::AutopilotPilot();
        Rigidbody* frame = scenario.frame();
        auto rideFor = [&](double seconds) {
            const double end = ride.rideSeconds() + seconds;
            while (ride.rideSeconds() < end && ride.stats().crashes == 0) {
                pilot(ride);
                ride.Frame();
            }
        };
        rideFor(8.0);
        EXPECT_EQ(ride.stats().crashes, 0);
        const float front = frame->position().x + Autopilot::FRONT_REACH;
        EXPECT_LT(front, AT - 0.4f) << "short of it";
        EXPECT_GT(front, AT - 4.0f) << "but close up, not miles back";
        EXPECT_LT(std::fabs(frame->velocity().x), 0.5f) << "at rest";
        rideFor(3.0);
        EXPECT_NEAR(frame->position().x + Autopilot::FRONT_REACH, front, 0.3f) << "it waits";

        block->SetActive(false);
        rideFor(4.0);
        EXPECT_EQ(ride.stats().crashes, 0);
        EXPECT_GT(frame->position().x, AT + 5.0f) << "and goes on";
    }
}

class MapsTest : public AutopilotTest, public ::testing::WithParamInterface<int> {
  protected:
    // Rides the map and keeps its star limit for 3 stars.
    MapRideResult RideMap(const InputScript& script, const MapRide::Pilot& pilot, int* threeStars = nullptr) {
        MapRideOptions options;
        options.map = GetParam();
        options.maxSeconds = 120.0;
        MapRide ride(options);
        std::string error;
        EXPECT_TRUE(ride.Start(error)) << error;
        MapRideResult r = ride.Ride(script, pilot);
        if (threeStars)
            if (MapManager* map = GameplayManager::Instance()->map()) *threeStars = map->timeGet3Star;
        return r;
    }
};

TEST_P(MapsTest, TheAutopilotFinishesWithThreeStarsAndTheLimitIsNotLax) {
    int threeStars = 0;
    MapRideResult r = RideMap({}, MapRide::AutopilotPilot(), &threeStars);
    EXPECT_TRUE(r.finished) << "crashes " << r.crashes << " at " << r.distance << " m after " << r.simSeconds
                            << " s";
    EXPECT_EQ(r.crashes, 0);
    EXPECT_EQ(r.stars, 3) << r.time << " s against " << threeStars;
    EXPECT_GT(r.time, threeStars - 3.0f)
        << "the map was made faster or the bike quicker: ride the maps again "
           "(devtools/mapgen/generate.py --search)";
}

TEST_P(MapsTest, ItsScriptedRideFinishes) {
    const std::string file =
        std::string(QV_TEST_DATA_DIR) + "/rides/map" + std::to_string(GetParam()) + ".inputs";
    std::string error;
    auto script = InputScript::LoadFile(file, &error);
    ASSERT_TRUE(script) << error;
    MapRideResult r = RideMap(*script, {});
    EXPECT_TRUE(r.finished) << "crashes " << r.crashes << " at " << r.distance << " m after " << r.simSeconds
                            << " s";
    EXPECT_GE(r.stars, 1);
    EXPECT_GE(r.checkpoints, 1);
}

INSTANTIATE_TEST_SUITE_P(Maps1To5, MapsTest, ::testing::Range(1, 6),
                         [](const ::testing::TestParamInfo<int>& info) {
                             return "Map" + std::to_string(info.param);
                         });

}  // namespace
}  // namespace qv
