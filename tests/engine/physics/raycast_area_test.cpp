// Rays cast through a gathered area must meet what the world's own raycast meets, to the bit: the autopilot
// decides on these numbers, and its rides are recorded.
#include <gtest/gtest.h>

#include <cstring>
#include <optional>
#include <vector>

#include "engine/engine.h"
#include "engine/log.h"
#include "engine/object.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/chain_collider.h"
#include "engine/physics/circle_collider.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/raycast_area.h"
#include "engine/physics/rigidbody.h"
#include "engine/scene.h"
#include "game/bike/player_manager.h"
#include "scenarios/map_ride.h"
#include "scenarios/scripted_ride.h"

namespace qv {
namespace {

struct Ray {
    Vec2 origin, direction;
    float distance;
    uint32_t mask = kAllLayers;
    bool triggers = false;
};

bool SameBits(float a, float b) {
    return std::memcmp(&a, &b, sizeof a) == 0;
}

// Every ray through the area and through the world; the number of rays that disagree.
int Disagreements(const PhysicsWorld& world, const RaycastArea& area, const std::vector<Ray>& rays) {
    int wrong = 0;
    for (const Ray& r : rays) {
        const auto expected = world.Raycast(r.origin, r.direction, r.distance, r.mask, r.triggers);
        const auto got = area.Raycast(r.origin, r.direction, r.distance, r.mask, r.triggers);
        bool same = expected.has_value() == got.has_value();
        if (same && expected)
            same = expected->collider == got->collider && SameBits(expected->point.x, got->point.x) &&
                   SameBits(expected->point.y, got->point.y) && SameBits(expected->normal.x, got->normal.x) &&
                   SameBits(expected->normal.y, got->normal.y) && SameBits(expected->distance, got->distance);
        if (!same) {
            ++wrong;
            ADD_FAILURE() << "ray from (" << r.origin.x << ", " << r.origin.y << ") along (" << r.direction.x
                          << ", " << r.direction.y << ") for " << r.distance << " m: the world "
                          << (expected ? "hits" : "misses") << ", the area " << (got ? "hits" : "misses");
        }
    }
    return wrong;
}

// The kinds of rays the autopilot casts around a point: straight down through every half metre and every
// vertex, up from the ground, along and across it, and a few that leave the area.
std::vector<Ray> RaysAround(Vec2 at, const std::vector<float>& vertexXs) {
    std::vector<Ray> rays;
    for (float x = at.x - 4.0f; x <= at.x + 36.0f; x += 0.5f) {
        rays.push_back({{x, at.y + 20.0f}, {0.0f, -1.0f}, 60.0f});
        rays.push_back({{x + 0.002f, at.y + 20.0f}, {0.0f, -1.0f}, 60.0f, 1u << 8});
        rays.push_back({{x, at.y - 1.0f}, {0.0f, 1.0f}, 6.0f});
    }
    for (float x : vertexXs)
        if (x > at.x - 4.0f && x < at.x + 36.0f) rays.push_back({{x, at.y + 20.0f}, {0.0f, -1.0f}, 60.0f});
    for (float h = 0.45f; h < 2.5f; h += 0.3f) {
        rays.push_back({{at.x, at.y + h}, {1.0f, 0.0f}, 30.0f});
        rays.push_back({{at.x, at.y + h}, {0.97f, 0.24f}, 30.0f, kAllLayers, true});
        rays.push_back({{at.x, at.y + h}, {0.6f, -0.8f}, 30.0f});
    }
    rays.push_back({{at.x, at.y}, {1.0f, 0.0f}, 200.0f});  // far past the area
    rays.push_back({{at.x, at.y + 90.0f}, {0.0f, -1.0f}, 200.0f});
    return rays;
}

class RaycastAreaTest : public ::testing::Test {
  protected:
    RaycastAreaTest() { Log::SetStderr(false); }
    ~RaycastAreaTest() override { Log::SetStderr(true); }
};

// A small world with what makes the world's answer subtle: a chain whose vertices sit on the half metres the
// rays fall on, two boxes in exactly the same place (which of them a ray meets depends on the tree), a
// sensor, a body switched off, a dynamic ball and a layer the rays may leave out.
TEST_F(RaycastAreaTest, MeetsWhatTheWorldMeetsBitForBit) {
    Engine engine;
    Scene& scene = engine.CreateScene("area", true);
    PhysicsWorld& world = *scene.physics();
    std::vector<Vec2> profile;
    std::vector<float> vertexXs;
    for (int i = 0; i <= 80; ++i) {
        const float x = -10.0f + 0.5f * static_cast<float>(i);
        profile.push_back({x, 0.3f * static_cast<float>(i % 7) - 0.1f * static_cast<float>(i % 3)});
        vertexXs.push_back(x);
    }
    Object* ground = scene.CreateObject("ground");
    ground->SetLayer(8);
    ground->AddComponent<ChainCollider>()->SetPoints(profile);
    for (int twin = 0; twin < 2; ++twin) {
        Object* box = scene.CreateObject("box");
        box->SetLocalPosition({6.0f, 4.0f, 0.0f});
        box->AddComponent<BoxCollider>()->SetSize({2.0f, 1.0f});
    }
    Object* sensor = scene.CreateObject("sensor");
    sensor->SetLocalPosition({12.0f, 3.0f, 0.0f});
    auto* trigger = sensor->AddComponent<BoxCollider>();
    trigger->SetSize({1.0f, 3.0f});
    trigger->isTrigger = true;
    trigger->Rebuild();
    Object* off = scene.CreateObject("off");
    off->SetLocalPosition({16.0f, 5.0f, 0.0f});
    off->AddComponent<Rigidbody>()->SetSimulated(false);
    off->AddComponent<BoxCollider>()->SetSize({3.0f, 0.5f});
    Object* ball = scene.CreateObject("ball");
    ball->SetLocalPosition({20.0f, 6.0f, 0.0f});
    ball->AddComponent<Rigidbody>();
    ball->AddComponent<CircleCollider>()->radius = 0.7f;
    ball->SetLayer(9);
    for (int i = 0; i < 10; ++i) world.Step(0.02f);

    RaycastArea area;
    const Vec2 at{0.0f, 1.0f};
    area.Gather(world, at + Vec2{-5.0f, -41.0f}, at + Vec2{37.0f, 27.0f});
    EXPECT_GE(area.gathered(), 70u) << "the chain's segments in the box and the bodies";
    const std::vector<Ray> rays = RaysAround(at, vertexXs);
    EXPECT_EQ(Disagreements(world, area, rays), 0);
    // The twins, rays straight through a vertex (both segments meet them at once) and the long rays go to
    // the world; the rest is answered from the area.
    EXPECT_GT(area.handedOver(), 0);
    EXPECT_LT(area.handedOver(), static_cast<int>(rays.size()) / 4);
}

// Along real maps, at the rider's place every few frames of an autopilot ride: platforms that move,
// tunnels, gates.
TEST_F(RaycastAreaTest, MeetsWhatTheWorldMeetsAlongTheGamesMaps) {
    for (int map : {7, 33, 76}) {
        MapRideOptions options;
        options.map = map;
        options.maxSeconds = 25.0;
        MapRide ride(options);
        std::string error;
        ASSERT_TRUE(ride.Start(error)) << error;
        const MapRide::Pilot autopilot = MapRide::AutopilotPilot();
        int frame = 0, areas = 0;
        ride.Ride({}, [&](ScriptedRide& r) {
            autopilot(r);
            if (frame++ % 10 != 0 || HasFailure()) return;
            Rigidbody* moto = r.rider().moto.Get();
            if (!moto || !moto->hasBody()) return;
            const PhysicsWorld& world = *moto->object().scene().physics();
            const Vec2 at = moto->position();
            RaycastArea area;
            area.Gather(world, at + Vec2{-5.0f, -41.0f}, at + Vec2{37.0f, 27.0f});
            EXPECT_EQ(Disagreements(world, area, RaysAround(at, {})), 0) << "map " << map << " at x " << at.x;
            ++areas;
        });
        EXPECT_GT(areas, 50) << "map " << map;
    }
}

}  // namespace
}  // namespace qv
