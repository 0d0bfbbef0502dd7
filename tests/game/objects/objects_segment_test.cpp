// The object templates and the test segment: every kit loads, and a scripted ride meets the pieces.
#include <cstdlib>
#include <filesystem>

#include "engine/render/camera.h"
#include "engine/render/display.h"
#include "objects_fixture.h"
#include "scenarios/objects_a/objects_a_segment.h"

namespace qv {
namespace {

class ObjectsSegmentTest : public ObjectsFixture {};

TEST_F(ObjectsSegmentTest, EveryObjectTemplateLoadsAndRunsWithoutComplaint) {
    const auto root = std::filesystem::path(Resources::DefaultDataRoot()) / "Objects";
    int count = 0;
    for (auto& entry : std::filesystem::recursive_directory_iterator(root)) {
        if (entry.path().extension() != ".json") continue;
        auto path =
            std::filesystem::relative(entry.path(), Resources::DefaultDataRoot()).replace_extension("");
        SCOPED_TRACE(path.string());
        auto piece = Resources::Of(*engine).Load(path.string());
        ASSERT_TRUE(piece) << (lines.empty() ? std::string() : lines.back());
        piece->Instantiate(home, Vec3(20.0f * count++, 0), {});
    }
    EXPECT_GE(count, 10);
    RunSeconds(3.0);
    EXPECT_TRUE(lines.empty()) << lines.front();
}

TEST_F(ObjectsSegmentTest, AScriptedRideIsCarriedByTheShuttleAndOpensTheGateAndTheBarrier) {
    Object* segment = ObjectsSegmentA::Load(*engine, home);
    ASSERT_TRUE(segment) << (lines.empty() ? std::string() : lines.back());
    // The rider stand-in: a box tagged "Player" with a body tagged "Motor" on it, dropped onto the plank.
    Object* rider = home.CreateObject("Rider");
    rider->SetTag("Player");
    rider->SetLayer(9);
    rider->SetPosition({ObjectsSegmentA::SHUTTLE_START_X, ObjectsSegmentA::SHUTTLE_PLANK_TOP + 0.3f, 0});
    auto* body = rider->AddComponent<Rigidbody>();
    auto* shape = rider->AddComponent<BoxCollider>();
    shape->SetSize({0.8f, 0.5f});
    Object* plank = segment->FindChild("Shuttle/Plank");
    ASSERT_TRUE(plank);

    RunSeconds(3.0);  // the plank's trip: 6 m at 2 m/s
    EXPECT_NEAR(plank->position().x, ObjectsSegmentA::SHUTTLE_START_X + 6.0f, 0.05f);
    // Friction carries it; it slips a little while the plank sets off.
    EXPECT_GT(rider->position().x, ObjectsSegmentA::SHUTTLE_START_X + 5.0f) << "carried, not left behind";
    EXPECT_NEAR(rider->position().x, plank->position().x, 0.6f);
    EXPECT_NEAR(rider->position().y, ObjectsSegmentA::SHUTTLE_PLANK_TOP + 0.25f, 0.05f) << "standing on it";

    // Drive right at 5 m/s: off the plank, through the gate's and the switch's trigger areas.
    Object* gate = segment->FindChild("Gate/Gate");
    Object* barrier = segment->FindChild("Barrier/Barrier");
    ASSERT_TRUE(gate && barrier);
    const float gateRest = gate->position().y;
    double end = engine->time().time + 8.0;
    while (engine->time().time < end && rider->position().x < ObjectsSegmentA::BARRIER_X + 1.5f) {
        body->SetVelocity({5.0f, body->velocity().y});
        engine->RunFrames(1);
    }
    EXPECT_GT(rider->position().x, ObjectsSegmentA::BARRIER_X + 1.5f)
        << "neither the gate nor the barrier held it";
    EXPECT_GT(gate->position().y, gateRest + 2.5f) << "the gate rose";
    EXPECT_FALSE(barrier->activeSelf()) << "the switch removed the barrier";
    EXPECT_TRUE(lines.empty()) << lines.front();
}

// Draws the segment headless; QV_OBJECTS_SHOT names a PNG to keep for a look at the art.
TEST_F(ObjectsSegmentTest, TheSegmentDrawsItsArt) {
    DisplayOptions options;
    options.headless = true;
    options.width = 960;
    options.height = 540;
    std::string error;
    auto display = Display::Open(options, error);
    if (!display) GTEST_SKIP() << "no headless display: " << error;
    Display* shown = display.get();
    Display::Install(*engine, std::move(display));
    Object* segment = ObjectsSegmentA::Load(*engine, home);
    ASSERT_TRUE(segment);
    engine->RunFrames(2);
    const Color sky = shown->ReadPixel(480, 5);
    Object* camera = segment->FindChild("Camera");
    // The plank shuttle at the start: wood, not sky.
    Vec2 plank = camera->GetComponent<Camera>()->WorldToScreenPoint({2.0f, 1.0f});
    Color wood = shown->ReadPixel(static_cast<int>(plank.x), static_cast<int>(plank.y));
    EXPECT_GT(wood.r, wood.b + 0.15f) << "warm wood where the plank is";
    EXPECT_GT(sky.b, sky.r) << "a blue sky above";
    if (const char* shot = std::getenv("QV_OBJECTS_SHOT")) {
        for (float x : {10.0f, 30.0f, 50.0f, 70.0f}) {
            camera->SetPosition({x, 3.0f, 0.0f});
            engine->RunFrames(1);
            EXPECT_TRUE(
                shown->SaveScreenshot(std::string(shot) + "_" + std::to_string(int(x)) + ".png", error));
        }
    }
}

}  // namespace
}  // namespace qv
