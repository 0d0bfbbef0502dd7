// Scripted rides of the bike on the test terrain, headless.
#include <gtest/gtest.h>

#include <cstdio>

#include "engine/object.h"
#include "engine/physics/rigidbody.h"
#include "game/bike/moto_controller.h"
#include "game/bike/player_manager.h"
#include "scenarios/bike_scenario.h"
#include "scenarios/scripted_ride.h"
#include "scenarios/test_terrain.h"

namespace qv {
namespace {

InputScript Script(const char* text) {
    std::string error;
    auto script = InputScript::Parse(text, "test", &error);
    EXPECT_TRUE(script) << error;
    return script ? *script : InputScript{};
}

TEST(BikeRideTest, Explore) {
    BikeScenario scenario;
    ASSERT_NE(scenario.rider(), nullptr);
    ScriptedRide ride(scenario.engine(), *scenario.rider(), Script("0 gas press\n"));
    for (int s = 1; s <= 60; ++s) {
        ride.Run(s * 0.25);
        Rigidbody* f = scenario.frame();
        std::printf("t=%.2f x=%.2f y=%.2f v=%.2f rot=%.1f crashes=%d\n", s * 0.25, f->position().x,
                    f->position().y, f->velocity().Length(), f->rotation(), ride.stats().crashes);
    }
}

}  // namespace
}  // namespace qv
