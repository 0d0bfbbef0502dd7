// Stepping ~1,000 dynamic boxes and circles on a long chain terrain: through the engine (Scene, Rigidbody,
// colliders, PhysicsWorld::Step with pose sync and callback delivery) beside the same world built directly
// in Box2D. Same shapes, densities, materials, iterations and sleep settings on both sides; the chain is
// built in the order the bridge builds it (reversed, solid side up). Prints the engine/raw ratio.
#include <benchmark/benchmark.h>
#include <box2d/box2d.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <vector>

#include "engine/engine.h"
#include "engine/log.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/chain_collider.h"
#include "engine/physics/circle_collider.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody.h"

namespace {

constexpr int kBodies = 1000;
constexpr float kStep = 0.02f;
constexpr int kWarmSteps = 100;  // let the pile form: resting and rolling, some asleep

std::vector<qv::Vec2> Terrain() {
    std::vector<qv::Vec2> pts;
    for (int i = 0; i <= 400; ++i) {
        float x = -200.0f + i * 1.0f;
        pts.push_back({x, 2.0f * std::sin(x * 0.05f) + 0.5f * std::sin(x * 0.31f)});
    }
    return pts;
}

struct Spawn {
    qv::Vec2 at;
    bool box;
};

std::vector<Spawn> Spawns() {
    std::vector<Spawn> s;
    for (int i = 0; i < kBodies; ++i) {
        int col = i % 100, row = i / 100;
        s.push_back({{-150.0f + col * 3.0f, 6.0f + row * 1.2f}, (i % 2) == 0});
    }
    return s;
}

// --- the engine side --------------------------------------------------------------------------------------

struct EngineWorld {
    qv::Engine engine;
    qv::Scene* scene;
    std::vector<qv::Rigidbody*> bodies;  // in creation order
    EngineWorld() {
        qv::Log::SetStderr(false);
        scene = &engine.CreateScene("Bench", true);
        qv::Object* ground = scene->CreateObject("terrain");
        ground->AddComponent<qv::ChainCollider>()->SetPoints(Terrain());
        for (const Spawn& sp : Spawns()) {
            auto o = std::make_unique<qv::Object>("b", nullptr);
            o->SetLocalPosition({sp.at.x, sp.at.y});
            o->AddComponent<qv::Rigidbody>();
            if (sp.box)
                o->AddComponent<qv::BoxCollider>()->size = {0.8f, 0.8f};
            else
                o->AddComponent<qv::CircleCollider>()->radius = 0.4f;
            bodies.push_back(o->GetComponent<qv::Rigidbody>());
            scene->Adopt(std::move(o));
        }
    }
    void Step() { scene->physics()->Step(kStep); }
};

// --- the raw Box2D side ----------------------------------------------------------------------------------

struct RawWorld {
    b2World world{b2Vec2(0.0f, -9.81f)};
    RawWorld() {
        b2BodyDef gd;
        b2Body* ground = world.CreateBody(&gd);  // the bridge's ground body for joints
        (void)ground;
        auto pts = Terrain();
        std::vector<b2Vec2> v;
        for (auto it = pts.rbegin(); it != pts.rend(); ++it) v.push_back({it->x, it->y});
        b2ChainShape chain;
        chain.CreateChain(v.data(), static_cast<int>(v.size()), v[0] + (v[0] - v[1]),
                          v.back() + (v.back() - v[v.size() - 2]));
        b2BodyDef td;
        b2Body* terrain = world.CreateBody(&td);
        b2FixtureDef tf;
        tf.shape = &chain;
        tf.friction = 0.4f;
        terrain->CreateFixture(&tf);
        for (const Spawn& sp : Spawns()) {
            b2BodyDef bd;
            bd.type = b2_dynamicBody;
            bd.position.Set(sp.at.x, sp.at.y);
            bd.angularDamping = 0.05f;
            b2Body* b = world.CreateBody(&bd);
            b2PolygonShape box;
            box.SetAsBox(0.4f, 0.4f);
            b2CircleShape circle;
            circle.m_radius = 0.4f;
            b2FixtureDef fd;
            fd.shape = sp.box ? static_cast<b2Shape*>(&box) : static_cast<b2Shape*>(&circle);
            fd.density = 1.0f;
            fd.friction = 0.4f;
            b->CreateFixture(&fd);
        }
    }
    void Step() { world.Step(kStep, 8, 3); }
};

template <class W>
void Warm(W& w) {
    for (int i = 0; i < kWarmSteps; ++i) w.Step();
}

void BM_EngineStep(benchmark::State& state) {
    EngineWorld w;
    Warm(w);
    for (auto _ : state) w.Step();
    state.counters["contacts"] = w.scene->physics()->contactCount();
}

void BM_RawBox2DStep(benchmark::State& state) {
    RawWorld w;
    Warm(w);
    for (auto _ : state) w.Step();
    state.counters["contacts"] = w.world.GetContactCount();
}

BENCHMARK(BM_EngineStep)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RawBox2DStep)->Unit(benchmark::kMicrosecond);

// Where the two worlds' bodies are after the same steps: the largest distance between matching bodies,
// which stays near zero while both sides simulate the same thing.
float LargestDrift(const EngineWorld& e, const RawWorld& r) {
    std::vector<b2Vec2> raw;
    for (const b2Body* b = r.world.GetBodyList(); b; b = b->GetNext())
        if (b->GetType() == b2_dynamicBody) raw.push_back(b->GetPosition());
    // Box2D lists bodies newest first; the engine's are kept in creation order.
    std::reverse(raw.begin(), raw.end());
    if (raw.size() != e.bodies.size()) return INFINITY;
    float worst = 0.0f;
    for (size_t i = 0; i < raw.size(); ++i) {
        qv::Vec2 p = e.bodies[i]->position();
        worst = std::max(worst, std::hypot(p.x - raw[i].x, p.y - raw[i].y));
    }
    return worst;
}

// The ratio over the same run of steps, interleaved in short blocks so that both sides see the same machine
// state; both worlds advance through the same simulated seconds. Each sample is a pair of blocks, one with
// the engine going first and one with raw Box2D first, and the printed ratio is the median of the samples: a
// sample hit by another process's burst moves it little.
void PrintRatio() {
    constexpr int kSamples = 25, kBlockSteps = 10;
    EngineWorld e;
    RawWorld r;
    Warm(e);
    Warm(r);
    using Clock = std::chrono::steady_clock;
    auto timeSteps = [](auto& w) {
        auto t0 = Clock::now();
        for (int i = 0; i < kBlockSteps; ++i) w.Step();
        return std::chrono::duration<double>(Clock::now() - t0).count();
    };
    double te = 0, tr = 0;
    std::vector<double> ratios;
    for (int sample = 0; sample < kSamples; ++sample) {
        double se = timeSteps(e);
        double sr = timeSteps(r);
        sr += timeSteps(r);
        se += timeSteps(e);
        te += se;
        tr += sr;
        ratios.push_back(se / sr);
    }
    std::sort(ratios.begin(), ratios.end());
    int steps = kSamples * 2 * kBlockSteps;
    std::printf(
        "physics bridge: engine %.3f ms/step, raw Box2D %.3f ms/step, overhead ratio %.3f (target <= 1.15)\n",
        te * 1000.0 / steps, tr * 1000.0 / steps, ratios[ratios.size() / 2]);
    std::printf("sample ratios: lowest %.3f, quartiles %.3f %.3f, highest %.3f; totals %.3f\n",
                ratios.front(), ratios[ratios.size() / 4], ratios[ratios.size() * 3 / 4], ratios.back(),
                te / tr);
    std::printf("contacts: engine %d, raw %d; bodies: engine %d, raw %d; largest body drift %.6f m\n",
                e.scene->physics()->contactCount(), r.world.GetContactCount(),
                e.scene->physics()->bodyCount() + 1, r.world.GetBodyCount(), LargestDrift(e, r));
}

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    PrintRatio();
    benchmark::Shutdown();
    return 0;
}
