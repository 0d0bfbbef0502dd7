#include "scenarios/test_terrain.h"

#include <cmath>
#include <memory>

#include "engine/object.h"
#include "engine/physics/chain_collider.h"
#include "engine/scene.h"

namespace qv {
namespace {

constexpr int GROUND_LAYER = 8;

void Smooth(std::vector<Vec2>& out, float x0, float x1, float y0, float y1, int pieces) {
    // A cosine blend: flat where it meets the neighbours, so the wheels never hit a corner.
    for (int i = 1; i <= pieces; ++i) {
        float t = static_cast<float>(i) / pieces;
        out.push_back({LerpF(x0, x1, t), LerpF(y0, y1, 0.5f - 0.5f * std::cos(t * kPi))});
    }
}

// A quarter cosine: flat where it leaves the ground and steepest at the lip, so the bike takes off upwards.
void Kicker(std::vector<Vec2>& out, float x0, float x1, float y0, float y1, int pieces) {
    for (int i = 1; i <= pieces; ++i) {
        float t = static_cast<float>(i) / pieces;
        out.push_back({LerpF(x0, x1, t), LerpF(y0, y1, 1.0f - std::cos(t * kPi * 0.5f))});
    }
}

}  // namespace

std::vector<Vec2> TestTerrain::Profile() {
    std::vector<Vec2> p{{-30.0f, 6.0f}, {-25.0f, 0.0f}};
    p.push_back({RAMP_START, 0.0f});
    Smooth(p, RAMP_START, 55.0f, 0.0f, 3.0f, 12);
    p.push_back({60.0f, 3.0f});
    Smooth(p, 60.0f, 72.0f, 3.0f, 0.0f, 10);
    p.push_back({89.0f, 0.0f});
    // A kicker: a curved lip, a pit, and a landing that slopes away.
    Smooth(p, 89.0f, KICKER_LIP, 0.0f, 1.8f, 8);
    p.push_back({KICKER_LIP + 0.2f, -3.0f});
    p.push_back({KICKER_LANDING - 0.2f, -3.0f});
    p.push_back({KICKER_LANDING, 1.2f});
    Smooth(p, KICKER_LANDING, 125.0f, 1.2f, 0.0f, 12);
    p.push_back({HILL_START, 0.0f});
    Smooth(p, HILL_START, 170.0f, 0.0f, 6.0f, 16);
    Smooth(p, 170.0f, 190.0f, 6.0f, 0.0f, 16);
    p.push_back({255.0f, 0.0f});
    Kicker(p, 255.0f, BIG_KICKER_LIP, 0.0f, 4.5f, 16);
    p.push_back({BIG_KICKER_LIP + 0.2f, -4.0f});
    p.push_back({BIG_LANDING - 0.2f, -4.0f});
    p.push_back({BIG_LANDING, 2.0f});
    p.push_back({BIG_LANDING + 8.0f, 0.3f});
    Smooth(p, BIG_LANDING + 8.0f, 305.0f, 0.3f, 0.0f, 6);
    p.push_back({END, 0.0f});
    p.push_back({END + 5.0f, 6.0f});
    return p;
}

float TestTerrain::GroundHeight(float x) {
    auto p = Profile();
    float best = -1e9f;
    for (size_t i = 1; i < p.size(); ++i) {
        Vec2 a = p[i - 1], b = p[i];
        if (x < std::min(a.x, b.x) || x > std::max(a.x, b.x) || a.x == b.x) continue;
        best = std::max(best, LerpF(a.y, b.y, (x - a.x) / (b.x - a.x)));
    }
    return best;
}

Object* TestTerrain::Build(Scene& scene) {
    // Built outside the scene and brought in whole, so the chain is made once with all its points.
    auto terrain = std::make_unique<Object>("Terrain", nullptr);
    terrain->SetTag("Ground");
    terrain->SetLayer(GROUND_LAYER);
    auto* chain = terrain->AddComponent<ChainCollider>();
    chain->material.friction = 0.9f;
    chain->points = Profile();
    return scene.Adopt(std::move(terrain));
}

}  // namespace qv
