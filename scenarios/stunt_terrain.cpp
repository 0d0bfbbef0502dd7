#include "scenarios/stunt_terrain.h"

#include <cmath>
#include <memory>

#include "engine/object.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/chain_collider.h"
#include "engine/scene.h"

namespace qv {
namespace {

constexpr int GROUND_LAYER = 8;
constexpr int TRAP_LAYER = 12;

}  // namespace

const char* StuntTerrain::RIDE_INPUTS =
    "0 gas press\n"
    "5.25 lean_back press      # at the lip\n"
    "6.05 lean_back release    # the turn dies away as the wheels come round\n";

std::vector<Vec2> StuntTerrain::Profile() {
    std::vector<Vec2> p{{-30.0f, 6.0f}, {-25.0f, 0.0f}, {KICKER_START, 0.0f}};
    // A quarter cosine: flat where it leaves the run-up and steepest at the lip, so the bike goes up.
    constexpr int PIECES = 20;
    for (int i = 1; i <= PIECES; ++i) {
        float t = static_cast<float>(i) / PIECES;
        p.push_back({LerpF(KICKER_START, KICKER_LIP, t), LIP_HEIGHT * (1.0f - std::cos(t * kPi * 0.5f))});
    }
    p.push_back({KICKER_LIP + 0.3f, -6.0f});
    p.push_back({LANDING_START - 0.3f, -6.0f});
    p.push_back({LANDING_START, LANDING_HEIGHT});
    // The landing falls away steepest at the top, along the line of the fall, and flattens out at the bottom.
    for (int i = 1; i <= PIECES; ++i) {
        float t = static_cast<float>(i) / PIECES;
        p.push_back({LerpF(LANDING_START, LANDING_END, t), LANDING_HEIGHT * (1.0f - t) * (1.0f - t)});
    }
    p.push_back({END, 0.0f});
    p.push_back({END + 5.0f, 6.0f});
    return p;
}

void StuntTerrain::Build(Scene& scene) {
    // Built outside the scene and brought in whole, so the chain is made once with all its points.
    auto terrain = std::make_unique<Object>("Terrain", nullptr);
    terrain->SetTag("Ground");
    terrain->SetLayer(GROUND_LAYER);
    auto* chain = terrain->AddComponent<ChainCollider>();
    chain->material.friction = 0.9f;
    chain->points = Profile();
    scene.Adopt(std::move(terrain));

    auto box = std::make_unique<Object>("Deadly Box", nullptr);
    box->SetLayer(TRAP_LAYER);
    box->SetLocalPosition({BOX_X + BOX_SIZE * 0.5f, BOX_BOTTOM + BOX_SIZE * 0.5f});
    box->AddComponent<BoxCollider>()->size = {BOX_SIZE, BOX_SIZE};
    scene.Adopt(std::move(box));
}

}  // namespace qv
