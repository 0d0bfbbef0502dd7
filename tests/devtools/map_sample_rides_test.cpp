// The generated maps ridden by the autopilot: a sample of them in the test binary (the skin maps and a
// spread over the regions), and every map through `quorvane ride --maps/--all` as a tool would run it.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "app/ride_command_fixture.h"
#include "engine/log.h"
#include "engine/object.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody.h"
#include "engine/reflection.h"
#include "engine/scene.h"
#include "game/bike/moto_controller.h"
#include "game/bike/player_manager.h"
#include "game/core/gameplay_manager.h"
#include "game/core/rx_manager.h"
#include "game/maps/map_manager.h"
#include "game/pilot/autopilot.h"
#include "scenarios/map_ride.h"

namespace qv {
namespace {

// Lets the autopilot ride generated maps and holds the results against what the maps promise: star
// limits that fit its pace, launch ramps that reward flips, and a run-out that ends short of the
// wall. These rides happen inside the test process through MapRide, which must be started before
// it rides and gives back a result to check. The later tests run the ride command as a child
// process instead and check its table, its totals and its refusals. The in-process tests silence
// the log on stderr while they ride and switch it on again afterwards.
class SampleRidesTest : public ::testing::TestWithParam<int> {
  protected:
    SampleRidesTest() { Log::SetStderr(false); }
    ~SampleRidesTest() override { Log::SetStderr(true); }
};

TEST_P(SampleRidesTest, TheAutopilotFinishesWithThreeStarsAndTheLimitIsNotLax) {
    MapRideOptions options;
    options.map = GetParam();
    // A bike that gets stuck ends the ride at this limit, and the test then fails on finished
    // instead of waiting for ever.
    options.maxSeconds = 120.0;
    MapRide ride(options);
    std::string error;
    ASSERT_TRUE(ride.Start(error)) << error;
    const MapRideResult r = ride.Ride({}, MapRide::AutopilotPilot());
    int threeStars = 0;
    if (MapManager* map = GameplayManager::Instance()->map()) threeStars = map->timeGet3Star;
    EXPECT_TRUE(r.finished) << "crashes " << r.crashes << " at " << r.distance << " m after " << r.simSeconds
                            << " s, " << r.checkpoints << " checkpoints";
    EXPECT_EQ(r.crashes, 0);
    EXPECT_EQ(r.stars, 3) << r.time << " s against " << threeStars;
    // The check from the other side: the limit may not lie 3 s or more above the autopilot's time.
    // With a limit of 40 s, a ride of 36 s earns its stars but fails here.
    EXPECT_GT(r.time, threeStars - 3.0f)
        << "the map was made faster or the bike quicker: ride the maps again "
           "(devtools/mapgen/generate.py --search)";
}

INSTANTIATE_TEST_SUITE_P(Sample, SampleRidesTest, ::testing::Values(6, 10, 17, 25, 33, 45, 52, 61, 70, 80),
                         [](const ::testing::TestParamInfo<int>& info) {
                             // The name becomes part of the test's name, where gtest takes only
                             // letters, digits and underscores, and it must differ for each value.
                             return "Map" + std::to_string(info.param);
                         });

// Map 8 brings in the launch ramp, and every third map has one from then on. A rider who back-flips its long
// flights lands them and finishes faster than the autopilot's plain ride the star limits come from: the flips
// are what a good player beats them with.
TEST(FlipRidesTest, FlippingTheLaunchRampsLandsAndBeatsThePlainRide) {
    Log::SetStderr(false);
    for (int number : {8, 11, 29}) {
        SCOPED_TRACE(::testing::Message() << "map " << number);
        // Each call builds its own MapRide and destroys it on return, so the second ride starts
        // the map anew. The lambda returns a value, which rules out ASSERT inside it.
        auto ride = [number](bool flips) {
            MapRideOptions options;
            options.map = number;
            options.maxSeconds = 120.0;
            MapRide ride(options);
            std::string error;
            EXPECT_TRUE(ride.Start(error)) << error;
            return ride.Ride({}, MapRide::AutopilotPilot(flips));
        };
        const MapRideResult plain = ride(false);
        const MapRideResult flipped = ride(true);
        EXPECT_TRUE(plain.finished);
        EXPECT_EQ(plain.flips, 0);
        // Flips need a long enough flight, so this shows that the map has one before the flipped
        // ride is judged.
        EXPECT_GT(plain.longestFlight, MotoController::FLIP_FLIGHT_SECONDS)
            << "a flight long enough to count";
        EXPECT_TRUE(flipped.finished) << "crashes " << flipped.crashes << " at " << flipped.distance << " m";
        EXPECT_GE(flipped.flips, 1);
        // The gain asked for grows with the flips: after two of them, a plain time of 40 s has to
        // be beaten with less than 39.5 s.
        EXPECT_LT(flipped.time, plain.time - 0.25f * flipped.flips);
    }
    Log::SetStderr(true);
}

// Past the finish a player often keeps the gas down. The run-out is long enough that the bike is still short
// of the wall closing the map when the victory screen takes the map away: the win is not a smash.
TEST(FinishRunOutTest, FlatOutPastTheFinishTheBikeNeverReachesTheEndWall) {
    Log::SetStderr(false);
    for (int number : {1, 12, 47}) {
        SCOPED_TRACE(::testing::Message() << "map " << number);
        MapRideOptions options;
        options.map = number;
        options.maxSeconds = 120.0;
        MapRide ride(options);
        std::string error;
        ASSERT_TRUE(ride.Start(error)) << error;
        // Ride returns at the finish with the map still loaded; from here the test runs the frames
        // itself.
        ASSERT_TRUE(ride.Ride({}, MapRide::AutopilotPilot()).finished);
        PlayerManager* player = ride.rider();
        ASSERT_TRUE(player);
        // Given once before the loop, and nothing in the loop takes it back, so the gas stays
        // down.
        player->motoControl->AddSpeed();
        // This pointer belongs to the map's objects and may be used only while ride.rider() is
        // still there.
        Rigidbody* frame = player->moto.Get();
        // The end wall: the ground ahead at the height of the frame.
        PhysicsWorld& world = *frame->object().scene().physics();
        // The ray goes 200 m to the right and sees only the Ground layer, so objects on other
        // layers do not stop it. It has to be cast now, because the physics world may be gone
        // after the loop.
        auto wall =
            world.Raycast(frame->position(), {1.0f, 0.0f}, 200.0f, world.layers().GetMask({"Ground"}));
        ASSERT_TRUE(wall) << "no end wall ahead";
        int crashes = 0;
        // The handler holds a reference to the local counter, so it must be disposed of before the
        // counter goes out of scope.
        auto die = RxManager::playerDie.Subscribe([&] { ++crashes; });
        float farthest = frame->position().x, fastest = 0.0f;
        // At most 320 frames; the loop normally ends earlier, when the victory screen takes the
        // rider away.
        for (int i = 0; i < 8 * 40 && ride.rider(); ++i) {
            ride.engine().RunFrames(1);
            // The frame just run may have removed the map, so the rider is checked again before
            // frame is read.
            if (!ride.rider()) break;
            farthest = std::max(farthest, frame->position().x);
            fastest = std::max(fastest, frame->velocity().x);
        }
        die.Dispose();
        EXPECT_FALSE(ride.rider()) << "the victory screen never took the map away";
        EXPECT_EQ(crashes, 0);
        // Without this, a bike that hardly moved would pass the wall check below.
        EXPECT_GT(fastest, 10.0f) << "flat out";
        // The position is a point on the frame, so the reach to the front is added. With the wall
        // at x = 500, the foremost point has to stay below 498.
        EXPECT_LT(farthest + Autopilot::FRONT_REACH, wall->point.x - 2.0f) << "the bike reached the end wall";
    }
    Log::SetStderr(true);
}

using AllMapsRideTest = RideCommandFixture;

TEST_F(AllMapsRideTest, ARunOfMapsGivesOneRowEachAndTotalsThatAddUp) {
    RideRun run = Ride("--maps 1-2 --autopilot --json");
    EXPECT_EQ(run.status, 0) << run.err;
    const Json j = Json::parse(run.out, nullptr, false);
    ASSERT_TRUE(j.is_object()) << run.out << run.err;
    ASSERT_EQ(j["maps"].size(), 2u);
    double sim = 0, wall = 0, slowest = 0;
    for (int i = 0; i < 2; ++i) {
        const Json& m = j["maps"][i];
        EXPECT_EQ(m["map"], i + 1);
        EXPECT_EQ(m["finished"], true) << m.dump();
        EXPECT_EQ(m["stars"], 3) << m.dump();
        // Checkpoints stand between segments, one fewer than there are segments: index 0 is map 1
        // with one, index 1 is map 2 with two.
        EXPECT_EQ(m["checkpoints"], i + 1) << "map 1 has two segments, map 2 three";
        sim += m["sim_seconds"].get<double>();
        wall += m["wall_seconds"].get<double>();
        if (m["wall_seconds"].get<double>() > slowest) slowest = m["wall_seconds"].get<double>();
    }
    EXPECT_EQ(j["finished"], 2);
    EXPECT_EQ(j["count"], 2);
    EXPECT_NEAR(j["sim_seconds"].get<double>(), sim, 0.01);
    // The total may exceed the sum of the rows, since the run can spend time outside them; 0.01
    // leaves room for rounding.
    EXPECT_GE(j["wall_seconds"].get<double>(), wall - 0.01);
    EXPECT_DOUBLE_EQ(j["slowest_wall_seconds"].get<double>(), slowest);
    // slowest_map is a map number, not an index. Subtracting 1 gives the row only because this run
    // begins at map 1.
    EXPECT_EQ(j["maps"][j["slowest_map"].get<int>() - 1]["wall_seconds"], j["slowest_wall_seconds"]);
}

TEST_F(AllMapsRideTest, AMapNotFinishedFailsTheRunButTheTableGoesOn) {
    // Two seconds are not enough for any map: each is cut short and the run fails.
    RideRun run = Ride("--maps 4-5 --autopilot --max-seconds 2");
    // A run of maps fails when one is not finished, unlike a single map, where running out of time
    // still exits with 0.
    EXPECT_EQ(run.status, 1) << run.err;
    // rfind with position 0 tries only the very start of the text, so this means "begins with" and
    // gives 0 on a match.
    EXPECT_EQ(
        run.out.rfind(" map  finished      time  stars  flips  crashes  checkpoints    sim s   wall s\n", 0),
        0u)
        << "a header first:\n"
        << run.out;
    // The line break in front ties the match to the start of a row, so a 4 in another column does
    // not count.
    EXPECT_NE(run.out.find("\n   4  no "), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("\n   5  no "), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("0 of 2 maps finished"), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("slowest map "), std::string::npos) << run.out;
}

TEST_F(AllMapsRideTest, AMapThatDoesNotStartIsANotFinishedRowWithItsReason) {
    const auto data = dir / "data";
    // A map file is deleted next, so the test works on a copy of the data.
    std::filesystem::copy(QV_TEST_DATA_DIR, data, std::filesystem::copy_options::recursive);
    std::filesystem::remove(data / "Map" / "Map 2.json");
    // One second is too short for map 1 as well. Its row is unfinished without an error while map
    // 2's carries one, which tells a map cut short from one that did not start.
    RideRun run = Ride("--maps 1-2 --autopilot --max-seconds 1 --json --data \"" + data.string() + "\"");
    EXPECT_EQ(run.status, 1) << run.err;
    EXPECT_NE(run.err.find("there is no map 2"), std::string::npos) << run.err;
    const Json j = Json::parse(run.out, nullptr, false);
    ASSERT_TRUE(j.is_object()) << run.out;
    ASSERT_EQ(j["maps"].size(), 2u);
    EXPECT_FALSE(j["maps"][0].contains("error"));
    EXPECT_EQ(j["maps"][1]["map"], 2);
    EXPECT_EQ(j["maps"][1]["finished"], false);
    EXPECT_NE(j["maps"][1].value("error", "").find("there is no map 2"), std::string::npos);
    EXPECT_EQ(j["finished"], 0);
}

TEST_F(AllMapsRideTest, BadRunsOfMapsAreRefusedWithStatusTwo) {
    // The rows cover a run below the first map, one that goes backwards, one past the last map, a
    // word, a missing value, and options that contradict each other.
    const struct {
        const char* args;
        const char* says;
    } cases[] = {
        {"--maps 0-3 --autopilot", "--maps needs a run of maps from 1 to 80"},
        {"--maps 5-3 --autopilot", "--maps needs a run of maps"},
        {"--maps 70-81 --autopilot", "--maps needs a run of maps"},
        {"--maps six --autopilot", "--maps needs a run of maps"},
        {"--maps --autopilot", "--maps needs a run of maps"},
        {"--all --map 3 --autopilot", "one of --map N, --maps A-B and --all"},
        {"--all", "with --autopilot only"},
        {"--all --autopilot --inputs x.inputs", "with --autopilot only"},
        {"--maps 1-2 --autopilot --record x.inputs", "--record writes the inputs of one map"},
    };
    for (const auto& c : cases) {
        RideRun run = Ride(std::string(c.args) + " --json");
        EXPECT_EQ(run.status, 2) << c.args << "\n" << run.err;
        EXPECT_NE(run.err.find(c.says), std::string::npos) << c.args << "\n" << run.err;
        EXPECT_EQ(run.out, "") << c.args;
    }
}

}  // namespace
}  // namespace qv
