// Scripted rides of the bike on the test terrain, headless, and the input scripts that drive them.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/log.h"
#include "engine/object.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/camera.h"
#include "engine/render/display.h"
#include "game/bike/moto_controller.h"
#include "game/bike/player_manager.h"
#include "scenarios/bike_scenario.h"
#include "scenarios/scripted_ride.h"
#include "scenarios/test_terrain.h"

namespace qv {
namespace {

// Parses script text for a ride. A parse error fails the test with the parser's message but does
// not stop it: the caller gets an empty script, and the ride goes on with no inputs.
InputScript Script(const char* text) {
    std::string error;
    auto script = InputScript::Parse(text, "test", &error);
    EXPECT_TRUE(script) << error;
    return script ? *script : InputScript{};
}

// Keeps log lines off stderr while a test runs and turns them back on afterwards, so the setting
// does not leak into later tests.
class BikeRideTest : public ::testing::Test {
  protected:
    BikeRideTest() { Log::SetStderr(false); }
    ~BikeRideTest() override { Log::SetStderr(true); }
};

TEST_F(BikeRideTest, FullGasOverTheRampTheKickerAndTheHillStaysUpright) {
    BikeScenario scenario;
    ASSERT_NE(scenario.rider(), nullptr);
    ScriptedRide ride(scenario.engine(), *scenario.rider(), Script("0 gas press\n"));
    ride.Run(3.0);
    EXPECT_GT(ride.stats().maxSpeed, 10.0f) << "brisk: past 36 km/h within three seconds";
    // Run takes the ride time to reach, not a duration: this continues the same ride from 3 s to
    // 16 s, and the stats keep adding up across both calls.
    ride.Run(16.0);
    const RideStats& s = ride.stats();
    EXPECT_EQ(s.crashes, 0);
    EXPECT_GT(s.distance, TestTerrain::HILL_START + 30.0f) << "over the kicker's pit and the hill";
    EXPECT_LT(s.maxSpeed, 20.0f) << "a sensible top speed";
    EXPECT_EQ(s.upsideDownSeconds, 0.0f);
}

// Rides 3 s at full gas, then swaps gas for brake at the same moment and gives the bike until 6 s
// to stop.
TEST_F(BikeRideTest, TheBrakeStopsTheBike) {
    BikeScenario scenario;
    ScriptedRide ride(scenario.engine(), *scenario.rider(),
                      Script("0 gas press\n3 gas release\n3 brake press\n"));
    ride.Run(3.0);
    // Copied before the second Run, because the check on it below proves the bike was moving; a
    // bike that never started would otherwise pass as stopped.
    float fast = scenario.frame()->velocity().x;
    ride.Run(6.0);
    EXPECT_GT(fast, 8.0f);
    EXPECT_LT(std::fabs(scenario.frame()->velocity().x), 0.5f);
    EXPECT_EQ(ride.stats().crashes, 0);
}

TEST_F(BikeRideTest, LandingOnTheHeadCrashes) {
    BikeScenarioOptions upsideDown;
    upsideDown.start = {0.0f, 3.0f};
    BikeScenario scenario(upsideDown);
    // Turns the object that carries the PlayerManager, found by climbing from the frame, so rider
    // and bike start upside down together. This has to happen before the ride begins.
    scenario.frame()->object().GetComponentInParent<PlayerManager>()->object().SetAngle(180.0f);
    ScriptedRide ride(scenario.engine(), *scenario.rider(), InputScript{});
    ride.Run(3.0);
    EXPECT_EQ(ride.stats().crashes, 1);
    EXPECT_TRUE(scenario.rider()->isDie());
}

// Each run builds its own scenario, so no state carries over. The hashes and distances are
// compared exactly, without tolerance, and the minimum distance rules out two identical rides that
// went nowhere.
TEST_F(BikeRideTest, TheSameInputsGiveTheSameRideBitForBit) {
    const char* inputs =
        "0 gas press\n1.5 lean_back press\n2.1 lean_back release\n4 lean_forward press\n4.4 lean_forward "
        "release\n"
        "6 brake press\n6.5 brake release\n";
    uint64_t hashes[2];
    float distances[2];
    for (int run = 0; run < 2; ++run) {
        BikeScenario scenario;
        ScriptedRide ride(scenario.engine(), *scenario.rider(), Script(inputs));
        ride.Run(10.0, false);
        hashes[run] = ride.stats().hash;
        distances[run] = ride.stats().distance;
    }
    EXPECT_EQ(hashes[0], hashes[1]);
    EXPECT_EQ(distances[0], distances[1]);
    EXPECT_GT(distances[0], 20.0f);
}

// The bike and rider are drawn from the template's vector art: a frame of the ride differs from the empty
// sky where the bike stands, and the picture is kept for whoever wants to look at it.
TEST_F(BikeRideTest, TheBikeAndRiderAreDrawnFromTheirTemplate) {
    BikeScenario scenario;
    std::string error;
    auto opened = Display::Open({true, 480, 320}, error);
    ASSERT_TRUE(opened) << error;
    // Taken before the move below, which leaves `opened` empty; the pixel reads and the screenshot
    // still need the display.
    Display* display = opened.get();
    Display::Install(scenario.engine(), std::move(opened));
    Object* eye = scenario.home().CreateObject("Camera");
    auto* camera = eye->AddComponent<Camera>();
    camera->orthographicSize = 1.6f;
    camera->backgroundColor = {0.55f, 0.75f, 0.95f, 1.0f};
    ScriptedRide ride(scenario.engine(), *scenario.rider(), Script("0 gas press\n"));
    // Keeps the camera on the bike, slightly above the frame's centre. Returning false lets the
    // ride go on.
    auto follow = [&] {
        Vec2 at = scenario.frame()->position();
        eye->SetPosition({at.x, at.y + 0.3f, -10.0f});
        return false;
    };
    ride.Run(1.2, true, follow);
    // Centres the camera on where the ride ended, then runs one more frame so the pixels read
    // below show that view.
    follow();
    scenario.engine().RunFrames(1);
    // Samples every fourth pixel each way: 480 by 320 gives 120 * 80 = 9600 samples, of which more
    // than 300, about 3%, must differ from the sky in blue or red by over 0.1.
    int painted = 0;
    for (int y = 0; y < display->height(); y += 4)
        for (int x = 0; x < display->width(); x += 4) {
            Color c = display->ReadPixel(x, y);
            painted += std::fabs(c.b - 0.95f) > 0.1f || std::fabs(c.r - 0.55f) > 0.1f;
        }
    EXPECT_GT(painted, 300) << "bike and rider cover a good part of a close-up";
    EXPECT_TRUE(display->SaveScreenshot(::testing::TempDir() + "bike_ride.png", error)) << error;
}

// The 2.5 s line comes before the 0.0 s line in the text, yet the lean must come out as the second
// event, so parsing has to sort by time.
TEST(InputScriptTest, ReadsEventsInTimeOrderWithComments) {
    auto script =
        InputScript::Parse("# warm-up\n\n2.5 lean_back press  # mid-air\n0.0 gas press\n3 gas release\n");
    ASSERT_TRUE(script);
    ASSERT_EQ(script->events.size(), 3u);
    EXPECT_EQ(script->events[0].action, RideAction::Gas);
    EXPECT_FLOAT_EQ(script->events[1].seconds, 2.5f);
    EXPECT_EQ(script->events[1].action, RideAction::LeanBack);
    EXPECT_FALSE(script->events[2].press);
}

TEST(InputScriptTest, ABadLineNamesTheFileTheLineAndTheProblem) {
    struct Case {
        const char* text;
        const char* error;
    };
    const Case cases[] = {
        {"0 gas press\nsoon gas press\n", "ride.txt:2: 'soon' is not a time"},
        {"-1 gas press\n", "ride.txt:1: '-1' is not a time"},
        {"0 nitro press\n", "ride.txt:1: unknown action 'nitro'"},
        {"0 gas hold\n", "ride.txt:1: expected press or release, found 'hold'"},
        {"0 gas\n", "ride.txt:1: expected 'SECONDS ACTION press|release'"},
        {"0 gas press now\n", "ride.txt:1: unexpected 'now'"},
    };
    for (const Case& c : cases) {
        // Fresh for each case, so a message left from an earlier one cannot satisfy the search,
        // which accepts the expected text anywhere in the error.
        std::string error;
        EXPECT_FALSE(InputScript::Parse(c.text, "ride.txt", &error)) << c.text;
        EXPECT_NE(error.find(c.error), std::string::npos) << error;
    }
}

}  // namespace
}  // namespace qv
