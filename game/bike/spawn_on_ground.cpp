#include "game/bike/spawn_on_ground.h"

#include <algorithm>
#include <limits>
#include <vector>

#include "engine/object.h"
#include "engine/physics/circle_collider.h"
#include "engine/physics/physics_world.h"
#include "engine/scene.h"
#include "game/bike/wheel.h"

namespace qv {

namespace {

// Far enough for a start point set a metre or two above the track, short enough not to drop a rider that
// spawns over a pit onto the ground far below.
constexpr float REACH = 3.0f;
// Left between the tyre and the ground, so the first step starts in contact without pushing the two apart.
constexpr float SKIN = 0.005f;

}  // namespace

void SpawnOnGround(Object& rider) {
    PhysicsWorld* world = rider.scene().physics();
    if (!world) return;
    const uint32_t track = world->layers().GetMask({"Ground", "Platform", "Breakable", "Props"});
    std::vector<Wheel*> wheels;
    rider.GetComponentsInChildren(wheels);
    float drop = std::numeric_limits<float>::infinity();
    for (Wheel* wheel : wheels) {
        const CircleCollider* tyre = wheel->object().GetComponent<CircleCollider>();
        if (!tyre) continue;
        const Vec3 centre = wheel->object().position();
        auto hit = world->Raycast(Vec2{centre.x, centre.y}, Vec2{0.0f, -1.0f}, REACH + tyre->radius, track);
        if (hit) drop = std::min(drop, hit->distance - tyre->radius - SKIN);
    }
    if (drop <= 0.0f || drop > REACH) return;
    const Vec3 at = rider.position();
    rider.SetPosition(Vec3{at.x, at.y - drop, at.z});
}

}  // namespace qv
