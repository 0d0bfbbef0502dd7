#include "scenarios/test_terrain.h"

#include <cmath>
#include <limits>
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

// Up by `rise` over `length`, level where it starts and `lipSlope` steep at the end: a launch ramp's face.
void Launch(std::vector<Vec2>& out, float x0, float y0, float length, float rise, float lipSlope,
            int pieces) {
    const float a = 3.0f * rise - lipSlope * length, b = lipSlope * length - 2.0f * rise;
    for (int i = 1; i <= pieces; ++i) {
        float t = static_cast<float>(i) / pieces;
        out.push_back({x0 + length * t, y0 + a * t * t + b * t * t * t});
    }
}

constexpr float LAUNCH_BOTTOM = -4.0f;  // the run down to the launch ramp ends this far below the start
constexpr float LAUNCH_RISE = 2.6f;
constexpr float LANDING_TOP = LAUNCH_BOTTOM + LAUNCH_RISE - 4.0f;  // 4 m under the lip
constexpr float LANDING_FOOT = -7.5f;

Object* Chain(Scene& scene, const char* name, std::vector<Vec2> points) {
    // Built outside the scene and brought in whole, so the chain is made once with all its points.
    auto object = std::make_unique<Object>(name, nullptr);
    object->SetTag("Ground");
    object->SetLayer(GROUND_LAYER);
    auto* chain = object->AddComponent<ChainCollider>();
    chain->material.friction = 0.9f;
    chain->points = std::move(points);
    return scene.Adopt(std::move(object));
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
    p.push_back({BIG_LANDING, 1.0f});
    p.push_back({BIG_LANDING + 8.0f, 0.3f});
    Smooth(p, BIG_LANDING + 8.0f, 305.0f, 0.3f, 0.0f, 6);
    // Bumps under the tunnel's ceiling: taken fast they throw the rider's head into the rock.
    p.push_back({TUNNEL_START + 4.0f, 0.0f});
    for (float x = TUNNEL_START + 4.0f; x < TUNNEL_END - 5.0f; x += 6.0f) {
        Smooth(p, x, x + 3.0f, 0.0f, 0.45f, 6);
        Smooth(p, x + 3.0f, x + 6.0f, 0.45f, 0.0f, 6);
    }
    // A run down for speed, then the launch ramp to its lip and a wall down into the pit.
    p.push_back({390.0f, 0.0f});
    Smooth(p, 390.0f, 414.0f, 0.0f, LAUNCH_BOTTOM, 16);
    p.push_back({418.0f, LAUNCH_BOTTOM});
    Launch(p, 418.0f, LAUNCH_BOTTOM, LAUNCH_LIP - 418.0f, LAUNCH_RISE, std::tan(35.0f * kPi / 180.0f), 14);
    p.push_back({LAUNCH_LIP + 0.2f, LAUNCH_BOTTOM - 8.0f});
    return p;
}

std::vector<Vec2> TestTerrain::Landing() {
    // Steep where the flights come down, level at the foot.
    std::vector<Vec2> p{{LAUNCH_LANDING, LANDING_TOP - 8.0f}, {LAUNCH_LANDING, LANDING_TOP}};
    const float run = 8.0f;
    for (int i = 1; i <= 8; ++i) {
        float t = static_cast<float>(i) / 8;
        p.push_back({LAUNCH_LANDING + run * t,
                     LANDING_TOP + (LANDING_FOOT - LANDING_TOP) * std::sin(t * kPi * 0.5f)});
    }
    p.push_back({END, LANDING_FOOT});
    p.push_back({END + 5.0f, LANDING_FOOT + 6.0f});
    return p;
}

std::vector<Vec2> TestTerrain::Ceiling() {
    // Flared at both mouths, so a bike a little high meets a slope rather than a face.
    std::vector<Vec2> p;
    const float top = TUNNEL_ROOM;
    for (int i = 0; i <= 6; ++i)
        p.push_back({TUNNEL_END + 3.0f - 0.5f * i, top + 1.6f * (0.5f + 0.5f * std::cos(i * kPi / 6.0f))});
    for (float x = TUNNEL_END - 1.0f; x > TUNNEL_START; x -= 1.0f) p.push_back({x, top});
    for (int i = 0; i <= 6; ++i)
        p.push_back({TUNNEL_START - 0.5f * i, top + 1.6f * (0.5f - 0.5f * std::cos(i * kPi / 6.0f))});
    return p;
}

float TestTerrain::GroundHeight(float x) {
    float best = -1e9f;
    for (const auto& p : {Profile(), Landing()}) {
        for (size_t i = 1; i < p.size(); ++i) {
            Vec2 a = p[i - 1], b = p[i];
            if (x < std::min(a.x, b.x) || x > std::max(a.x, b.x) || a.x == b.x) continue;
            best = std::max(best, LerpF(a.y, b.y, (x - a.x) / (b.x - a.x)));
        }
    }
    return best > -1e9f ? best : std::numeric_limits<float>::quiet_NaN();
}

Object* TestTerrain::Build(Scene& scene) {
    Object* terrain = Chain(scene, "Terrain", Profile());
    Chain(scene, "Landing", Landing());
    Chain(scene, "Ceiling", Ceiling());
    return terrain;
}

}  // namespace qv
