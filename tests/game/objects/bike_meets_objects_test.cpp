// The real bike ridden headless into the level objects on their test segments: the crate blows it off, the
// saw kills, the plank gives way under it, the shuttle carries it.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/log.h"
#include "engine/object.h"
#include "engine/physics/rigidbody.h"
#include "engine/scene.h"
#include "game/objects/broken_wood.h"
#include "game/objects/tnt_script.h"
#include "scenarios/objects_a/objects_a_segment.h"
#include "scenarios/objects_ride.h"

namespace qv {
namespace {

constexpr const char* FULL_GAS = "0 gas press\n";

class BikeMeetsObjectsTest : public ::testing::Test {
  protected:
    BikeMeetsObjectsTest() {
        Log::SetStderr(false);
        sink = Log::AddSink([this](LogLevel level, std::string_view line) {
            // The headless game keeps no progress; the crash's vibration setting says so.
            if (level == LogLevel::Error && line.find("no preference store") == std::string_view::npos)
                problems.emplace_back(line);
        });
    }
    ~BikeMeetsObjectsTest() override {
        Log::RemoveSink(sink);
        Log::SetStderr(true);
    }
    std::string lastProblem() const { return problems.empty() ? std::string() : problems.back(); }

    std::vector<std::string> problems;
    int sink = 0;
};

TEST_F(BikeMeetsObjectsTest, TheWheelLightsTheCrateAndTheBlastThrowsTheBikeUpAndBack) {
    ObjectsRide r("objects_b/TNT Crate.json", {0.0f, 0.05f});
    ASSERT_TRUE(r.ok()) << lastProblem();
    Object* crate = r.Find("TNT");
    ASSERT_TRUE(crate);
    auto* tnt = crate->GetComponent<TNTScript>();
    Rigidbody* frame = r.scenario().frame();
    ScriptedRide& ride = r.Ride(FULL_GAS);

    // The frame's velocity the frame before the blast, and a couple of physics steps after it. The crate is
    // solid: the bike runs into it before the fuse burns down.
    Vec2 before{}, after{};
    ride.Run(3.0, false, [&] {
        if (r.shakes == 0) before = frame->velocity();
        return r.shakes > 0;
    });
    ASSERT_EQ(r.shakes, 1) << "the crate never blew; the bike stopped at x = " << frame->position().x;
    EXPECT_TRUE(tnt->fuseLit());
    EXPECT_EQ(r.deaths, 0) << "the blast comes before any crash";
    EXPECT_GT(frame->position().x, 5.5f) << "lit when the bike reached it";
    const float atBlast = frame->position().y;
    ride.Run(ride.rideSeconds() + 0.05, false);
    after = frame->velocity();
    EXPECT_LT(after.x, before.x - 2.0f) << "thrown back";
    EXPECT_GT(after.y, before.y + 2.5f) << "and up";

    // Airborne well clear of the ground, then the crate is gone and never blows again.
    float highest = atBlast;
    ride.Run(ride.rideSeconds() + 1.0, false, [&] {
        highest = std::max(highest, frame->position().y);
        return false;
    });
    EXPECT_GT(highest, atBlast + 0.5f) << "a real throw, not a nudge";
    EXPECT_FALSE(crate->activeSelf());
    ride.Run(ride.rideSeconds() + 2.0, false);
    EXPECT_EQ(r.shakes - r.deaths, 1) << "one blast (a crash shakes the camera too)";
    EXPECT_TRUE(problems.empty()) << lastProblem();
}

TEST_F(BikeMeetsObjectsTest, RidingIntoTheSawKillsTheRiderOnce) {
    ObjectsRide r("objects_b/Saw.json", {0.0f, 0.05f});
    ASSERT_TRUE(r.ok()) << lastProblem();
    Object* saw = r.Find("Saw");
    ASSERT_TRUE(saw);
    // Hung at the rider's chest: a blade at wheel height only stops the tyre, which is not a crash.
    saw->SetPosition({saw->position().x, 1.9f, 0.0f});
    Rigidbody* frame = r.scenario().frame();
    ScriptedRide& ride = r.Ride(FULL_GAS);
    float diedAt = 0.0f;
    ride.Run(4.0, false, [&] {
        if (r.deaths == 0) diedAt = frame->position().x;
        return false;
    });
    EXPECT_EQ(r.deaths, 1) << "one death however long the rider lies on the blade";
    EXPECT_GE(r.traps, 1);
    EXPECT_EQ(ride.stats().crashes, 1);
    // The frame's centre is a wheel and a half behind the front tyre: dead on touching the blade.
    EXPECT_GT(diedAt, saw->position().x - 3.0f) << "killed before reaching the saw";
    EXPECT_LT(diedAt, saw->position().x + 1.0f) << "rode through the saw";
    EXPECT_TRUE(problems.empty()) << lastProblem();
}

TEST_F(BikeMeetsObjectsTest, ThePlankBreaksUnderTheBike) {
    ObjectsRide r("objects_b/Broken Plank.json", {0.0f, 0.05f});
    ASSERT_TRUE(r.ok()) << lastProblem();
    Object* bridgeObject = r.Find("Bridge");
    ASSERT_TRUE(bridgeObject);
    auto* plank = bridgeObject->GetComponent<BrokenWood>();
    ASSERT_EQ(plank->listRigidbody.size(), 3u);
    Ref<Object> bridge = bridgeObject->ref();
    Rigidbody* frame = r.scenario().frame();
    // Rolling onto the plank: at full gas the bike is over the gap before the pieces can fall away.
    ScriptedRide& ride = r.Ride("0 gas press\n0.6 gas release\n");
    auto released = [&] { return plank->listRigidbody[0]->bodyType == RigidbodyType::Dynamic; };
    ride.Run(3.0, false, released);
    ASSERT_TRUE(released()) << "the bike never broke the plank, it stopped at x = " << frame->position().x;
    for (auto& piece : plank->listRigidbody) EXPECT_EQ(piece->bodyType, RigidbodyType::Dynamic);
    EXPECT_GT(frame->position().x, 5.0f) << "broken by the bike on it, not from afar";
    // The pieces fall away under the wheels: the bike drops into the pit the plank spanned.
    ride.Run(ride.rideSeconds() + 2.0, false, [&] { return frame->position().y < -2.0f; });
    EXPECT_LT(frame->position().y, -2.0f) << "the bike rode on at x = " << frame->position().x;
    EXPECT_GT(frame->position().x, 7.2f);
    EXPECT_LT(frame->position().x, 10.8f);
    ride.Run(ride.rideSeconds() + 1.0, false);
    EXPECT_FALSE(bridge) << "the broken plank is cleared away";
    EXPECT_TRUE(problems.empty()) << lastProblem();
}

TEST_F(BikeMeetsObjectsTest, TheShuttleCarriesTheBikeStandingOnIt) {
    ObjectsRide r("objects_a/Segment A.json",
                  {ObjectsSegmentA::SHUTTLE_START_X, ObjectsSegmentA::SHUTTLE_PLANK_TOP + 0.05f});
    ASSERT_TRUE(r.ok()) << lastProblem();
    Object* plank = r.Find("Shuttle/Plank");
    ASSERT_TRUE(plank);
    Rigidbody* frame = r.scenario().frame();
    ScriptedRide& ride = r.Ride("0 brake press\n");  // the brake holds the wheels, so the bike stands still
    ride.Run(0.5, false);
    const float startX = frame->position().x;
    const float plankStartX = plank->position().x;
    // Mid-trip the bike keeps the plank's pace.
    ride.Run(1.5, false);
    const float frameMid = frame->position().x, plankMid = plank->position().x;
    ride.Run(2.5, false);
    EXPECT_NEAR(plank->position().x - plankMid, 2.0f, 0.05f) << "the plank is under way";
    EXPECT_NEAR(frame->position().x - frameMid, plank->position().x - plankMid, 0.1f);
    ride.Run(3.5, false);  // the rest of the plank's 6 m trip at 2 m/s
    const float carried = plank->position().x - plankStartX;
    EXPECT_GT(carried, 4.5f);
    // It slips a little as the plank sets off and stops, and is still on it.
    EXPECT_NEAR(frame->position().x - startX, carried, 0.7f) << "moved with the plank";
    EXPECT_NEAR(frame->position().x, plank->position().x, 1.0f);
    EXPECT_GT(frame->position().y, ObjectsSegmentA::SHUTTLE_PLANK_TOP + 0.5f) << "standing on it";
    EXPECT_EQ(r.deaths, 0);
    EXPECT_TRUE(problems.empty()) << lastProblem();
}

}  // namespace
}  // namespace qv
