// A headless ride of the stunt run (full gas, a back flip over the gap, on towards the box) through the game
// itself, beside a replica of the same bodies, colliders and joints built directly in Box2D and stepped the
// same way: the world once per fixed step of 0.02 s, the rider's world eight times by half a step, the
// frame's double and the rider's trigger copied before, gas and lean worked out as the bike's controller
// does. Both ride the same simulated seconds (up to just before the box); the figure is simulated seconds per
// wall second, and the ratio game / raw (target: at least 0.8).
//
//   build-dev/bench/bike_ride_bench                     # Google Benchmark table, then the ratio
//   build-dev/bench/bike_ride_bench --only=game|raw     # one side only, no table (for profilers)
//
// Instructions per fixed step under callgrind: bench/callgrind_ride.sh runs each side alone with collection
// switched on only inside the stepping loop (RideSteps*), and divides by the step count it prints.
#include <benchmark/benchmark.h>
#include <box2d/box2d.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "engine/log.h"
#include "engine/object.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody.h"
#include "engine/scene.h"
#include "scenarios/bike_scenario.h"
#include "scenarios/scripted_ride.h"
#include "scenarios/stunt_terrain.h"

namespace {

constexpr float kStep = 0.02f;
constexpr double kRideSeconds = 8.5;  // the flip and the landing; the box comes at about 8.9 s
constexpr int kRideSteps = static_cast<int>(kRideSeconds / kStep + 0.5);
constexpr float kDeg = 3.14159265f / 180.0f;

// --- the game ---------------------------------------------------------------------------------------------

struct GameRide {
    qv::BikeScenario scenario{Options()};
    qv::ScriptedRide ride;
    GameRide()
        : ride(scenario.engine(), *scenario.rider(), *qv::InputScript::Parse(qv::StuntTerrain::RIDE_INPUTS)) {
    }
    static qv::BikeScenarioOptions Options() {
        qv::Log::SetStderr(false);
        qv::BikeScenarioOptions o;
        o.terrain = false;
        return o;
    }
    void Build() { qv::StuntTerrain::Build(scenario.home()); }
};

__attribute__((noinline)) int RideStepsGame(GameRide& g) {
    const uint64_t before = g.scenario.home().physics()->stepCount();
    g.ride.Run(kRideSeconds, false);
    return static_cast<int>(g.scenario.home().physics()->stepCount() - before);
}

// --- the replica in Box2D ---------------------------------------------------------------------------------

enum Layer : uint16_t { GROUND = 1 << 8, PLAYER = 1 << 9, MOTOR = 1 << 10, WHEEL = 1 << 11, TRAP = 1 << 12 };

float Piecewise(const std::vector<b2Vec2>& keys, float t) {
    if (t <= keys.front().x) return keys.front().y;
    for (size_t i = 1; i < keys.size(); ++i)
        if (t <= keys[i].x) {
            float u = (t - keys[i - 1].x) / (keys[i].x - keys[i - 1].x);
            return keys[i - 1].y + (keys[i].y - keys[i - 1].y) * u;
        }
    return keys.back().y;
}

struct RawRide {
    b2World world{b2Vec2(0.0f, -9.81f)};
    b2World riderWorld{b2Vec2(0.0f, -9.81f)};
    b2Body *frame, *back, *front, *trigger, *fake, *torso;
    std::vector<qv::RideEvent> events;
    size_t next = 0;
    bool gas = false;
    int lean = 0;
    float timeGas = 0.0f;
    double time = 0.0;

    b2Body* Body(b2World& w, b2BodyType type, b2Vec2 at, float angleDeg = 0.0f) {
        b2BodyDef d;
        d.type = type;
        d.position = at;
        d.angle = angleDeg * kDeg;
        return w.CreateBody(&d);
    }
    static b2Fixture* Fixture(b2Body* b, const b2Shape& s, uint16_t layer, uint16_t mask, float friction,
                              float density = 1.0f, bool sensor = false, float bounce = 0.0f) {
        b2FixtureDef f;
        f.shape = &s;
        f.friction = friction;
        f.density = density;
        f.restitution = bounce;
        f.isSensor = sensor;
        f.filter.categoryBits = layer;
        f.filter.maskBits = mask;
        return b->CreateFixture(&f);
    }
    // A hand-set mass keeps the fixtures' inertia in proportion, as the game's bodies do.
    static void Mass(b2Body* b, float mass, b2Vec2 centre = b2Vec2(0, 0), bool customCentre = false) {
        b->ResetMassData();
        b2MassData md;
        b->GetMassData(&md);
        float centreI = (md.I - md.mass * b2Dot(md.center, md.center)) * (mass / md.mass);
        md.mass = mass;
        if (customCentre) md.center = centre;
        md.I = centreI + mass * b2Dot(md.center, md.center);
        b->SetMassData(&md);
    }
    static b2RevoluteJoint* Hinge(b2World& w, b2Body* a, b2Body* b, b2Vec2 anchorOnA, bool limits = false,
                                  float lo = 0.0f, float hi = 0.0f) {
        b2RevoluteJointDef d;
        d.Initialize(a, b, a->GetWorldPoint(anchorOnA));
        d.enableLimit = limits;
        d.lowerAngle = lo * kDeg;
        d.upperAngle = hi * kDeg;
        return static_cast<b2RevoluteJoint*>(w.CreateJoint(&d));
    }
    static b2PolygonShape Box(float w, float h, b2Vec2 c = b2Vec2(0, 0)) {
        b2PolygonShape s;
        s.SetAsBox(w * 0.5f, h * 0.5f, c, 0.0f);
        return s;
    }
    static b2CircleShape Circle(float r) {
        b2CircleShape s;
        s.m_radius = r;
        return s;
    }

    RawRide() {
        events = qv::InputScript::Parse(qv::StuntTerrain::RIDE_INPUTS)->events;
        const uint16_t all = 0xFFFF;
        // The ground, its chain in the order the game's bridge builds it (reversed, solid side up), the box.
        Body(world, b2_staticBody, b2Vec2(0, 0));  // the bridge's ground body for joints
        auto pts = qv::StuntTerrain::Profile();
        std::vector<b2Vec2> v;
        for (auto it = pts.rbegin(); it != pts.rend(); ++it) v.push_back({it->x, it->y});
        b2ChainShape chain;
        chain.CreateChain(v.data(), static_cast<int>(v.size()), v[0] + (v[0] - v[1]),
                          v.back() + (v.back() - v[v.size() - 2]));
        Fixture(Body(world, b2_staticBody, b2Vec2(0, 0)), chain, GROUND, all, 0.9f);
        const float s = qv::StuntTerrain::BOX_SIZE;
        Fixture(Body(world, b2_staticBody,
                     b2Vec2(qv::StuntTerrain::BOX_X + s * 0.5f, qv::StuntTerrain::BOX_BOTTOM + s * 0.5f)),
                Box(s, s), TRAP, all, 0.4f);

        // The bike: frame and its sensitive top, two wheels on hinges, the brake motor on the back axle.
        const b2Vec2 root(0.0f, 0.05f);
        frame = Body(world, b2_dynamicBody, root + b2Vec2(0.0f, 0.75f));
        frame->SetAngularDamping(10.0f);
        b2Vec2 hull[] = {{-0.55f, -0.05f}, {-0.2f, -0.3f}, {0.3f, -0.3f},
                         {0.62f, 0.05f},   {0.55f, 0.25f}, {-0.45f, 0.2f}};
        b2PolygonShape frameShape;
        frameShape.Set(hull, 6);
        Fixture(frame, frameShape, MOTOR, all, 0.5f);
        Fixture(frame, Box(0.7f, 0.14f, b2Vec2(0.05f, 0.36f)), MOTOR, all, 0.5f);
        Mass(frame, 12.0f, b2Vec2(-0.05f, -0.36f), true);
        b2CircleShape tyre = Circle(0.35f);
        back = Body(world, b2_dynamicBody, root + b2Vec2(-0.7f, 0.35f));
        front = Body(world, b2_dynamicBody, root + b2Vec2(0.72f, 0.35f));
        for (b2Body* w : {back, front}) {
            w->SetAngularDamping(0.1f);
            Fixture(w, tyre, WHEEL, all, w == back ? 2.3f : 1.3f);
            Mass(w, 1.5f);
        }
        b2RevoluteJoint* axle = Hinge(world, back, frame, b2Vec2(0, 0));
        axle->SetMaxMotorTorque(90.0f);
        Hinge(world, front, frame, b2Vec2(0, 0));
        // The rider's crash sensors in the world: a weightless body that copies the rider's torso.
        trigger = Body(world, b2_dynamicBody, root + b2Vec2(-0.15f, 1.3f));
        trigger->SetGravityScale(0.0f);
        trigger->SetSleepingAllowed(false);
        Fixture(trigger, Box(0.24f, 0.5f), PLAYER, all, 0.4f, 1.0f, true);
        b2CircleShape headSensor = Circle(0.15f);
        headSensor.m_p.Set(0.0f, 0.4f);
        Fixture(trigger, headSensor, PLAYER, all, 0.4f, 1.0f, true);
        Mass(trigger, 1.0f);

        // The rider in its own world, held on the frame's double; its limbs never push each other.
        const uint16_t notPlayer = static_cast<uint16_t>(all & ~PLAYER);
        fake = Body(riderWorld, b2_kinematicBody, frame->GetPosition());
        auto limb = [&](b2Vec2 at, float angle, const b2Shape& shape, float density) {
            b2Body* b = Body(riderWorld, b2_dynamicBody, root + at, angle);
            b->SetAngularDamping(0.5f);
            b->SetLinearDamping(0.1f);
            Fixture(b, shape, PLAYER, notPlayer, 0.6f, density, false, 0.1f);
            return b;
        };
        torso = limb({-0.15f, 1.3f}, 0.0f, Box(0.22f, 0.5f), 60.0f);
        b2Body* head = limb({-0.15f, 1.7f}, 0.0f, Circle(0.13f), 55.0f);
        b2Body* upper = limb({-0.01f, 1.45f}, -20.0f, Box(0.3f, 0.09f), 60.0f);
        b2Body* fore = limb({0.29f, 1.3f}, -32.0f, Box(0.36f, 0.08f), 60.0f);
        b2Body* thigh = limb({0.025f, 1.035f}, -11.0f, Box(0.36f, 0.13f), 60.0f);
        b2Body* shin = limb({0.1f, 0.8f}, -116.6f, Box(0.44f, 0.1f), 60.0f);
        Hinge(riderWorld, torso, fake, b2Vec2(0, -0.22f));  // seat
        {
            b2RevoluteJointDef chest;  // the pose joint: its anchor on the frame is the pose marker's
            chest.bodyA = torso;
            chest.bodyB = fake;
            chest.localAnchorA.Set(0.0f, 0.2f);
            chest.localAnchorB.Set(-0.12f, 0.72f);
            riderWorld.CreateJoint(&chest);
        }
        Hinge(riderWorld, head, torso, b2Vec2(0, -0.12f), true, -30, 30);
        Hinge(riderWorld, upper, torso, b2Vec2(-0.15f, 0));
        Hinge(riderWorld, fore, upper, b2Vec2(-0.18f, 0), true, -150, 5);
        Hinge(riderWorld, fore, fake, b2Vec2(0.18f, 0));
        Hinge(riderWorld, thigh, torso, b2Vec2(-0.18f, 0));
        Hinge(riderWorld, shin, thigh, b2Vec2(-0.22f, 0), true, 0, 150);
        Hinge(riderWorld, shin, fake, b2Vec2(0.22f, 0));
    }

    static bool Touching(b2Body* b) {
        for (b2ContactEdge* e = b->GetContactList(); e; e = e->next)
            if (e->contact->IsTouching() && !e->contact->GetFixtureA()->IsSensor() &&
                !e->contact->GetFixtureB()->IsSensor())
                return true;
        return false;
    }

    // The controller's gas and lean, in the game's units (degrees per second, the template's tuning).
    void Control() {
        while (next < events.size() && events[next].seconds <= time + 1e-6) {
            const qv::RideEvent& e = events[next++];
            if (e.action == qv::RideAction::Gas) gas = e.press;
            if (e.action == qv::RideAction::LeanBack) lean = e.press ? 1 : (lean == 1 ? 0 : lean);
            if (e.action == qv::RideAction::LeanForward) lean = e.press ? -1 : (lean == -1 ? 0 : lean);
        }
        const float maxSpin = 2300.0f;
        if (gas) {
            float omega = back->GetAngularVelocity() / kDeg;
            if (omega > -maxSpin && omega < maxSpin) {
                float g = std::min(1.0f, std::max(0.0f, timeGas / 0.5f));
                float a = Piecewise({{0, 1}, {1, 0.6f}},
                                    std::min(1.0f, back->GetLinearVelocity().LengthSquared() / 250));
                float b = Piecewise({{0, 0.5f}, {0.85f, 0.3f}, {1, 0}},
                                    std::min(1.0f, std::max(0.0f, -omega / maxSpin)));
                float spin = std::min(maxSpin, std::max(-maxSpin, omega - maxSpin * g * a * b));
                back->SetAngularVelocity(spin * kDeg);
            }
            timeGas += kStep;
        } else {
            timeGas = 0.0f;
        }
        bool backDown = Touching(back), fly = !backDown && !Touching(front);
        float spin = frame->GetAngularVelocity() / kDeg, scale = fly ? 1.2f : 1.0f;
        if (lean == 1 && spin < 345.0f) frame->ApplyTorque(130.0f * scale, true);
        if (lean == -1 && spin > -345.0f) frame->ApplyTorque(-130.0f * scale, true);
        if (lean == 0 && gas && backDown) frame->ApplyTorque(50.0f * 0.2f, true);
    }

    void FixedStep() {
        Control();
        trigger->SetTransform(torso->GetPosition(), torso->GetAngle());
        fake->SetTransform(frame->GetPosition(), frame->GetAngle());
        for (int i = 0; i < 8; ++i) riderWorld.Step(kStep * 0.5f, 8, 3);
        world.Step(kStep, 8, 3);
        time += kStep;
    }
};

__attribute__((noinline)) int RideStepsRaw(RawRide& r) {
    for (int i = 0; i < kRideSteps; ++i) r.FixedStep();
    return kRideSteps;
}

// --- measuring --------------------------------------------------------------------------------------------

void BM_GameRide(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        GameRide g;
        g.Build();
        state.ResumeTiming();
        benchmark::DoNotOptimize(RideStepsGame(g));
    }
    state.counters["sim_s_per_s"] =
        benchmark::Counter(kRideSeconds, benchmark::Counter::kIsIterationInvariantRate);
}

void BM_RawBox2DRide(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        RawRide r;
        state.ResumeTiming();
        benchmark::DoNotOptimize(RideStepsRaw(r));
    }
    state.counters["sim_s_per_s"] =
        benchmark::Counter(kRideSeconds, benchmark::Counter::kIsIterationInvariantRate);
}

BENCHMARK(BM_GameRide)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RawBox2DRide)->Unit(benchmark::kMillisecond);

// Rides of both, interleaved so that both see the same machine state.
void PrintRatio() {
    using Clock = std::chrono::steady_clock;
    double game = 0.0, raw = 0.0;
    int gameSteps = 0;
    float gameX = 0.0f, rawX = 0.0f;
    constexpr int kRides = 10;
    for (int i = 0; i < kRides; ++i) {
        GameRide g;
        g.Build();
        auto t0 = Clock::now();
        gameSteps = RideStepsGame(g);
        auto t1 = Clock::now();
        gameX = g.scenario.frame()->position().x;
        RawRide r;
        auto t2 = Clock::now();
        RideStepsRaw(r);
        auto t3 = Clock::now();
        rawX = r.frame->GetPosition().x;
        game += std::chrono::duration<double>(t1 - t0).count();
        raw += std::chrono::duration<double>(t3 - t2).count();
    }
    double gameRate = kRideSeconds * kRides / game, rawRate = kRideSeconds * kRides / raw;
    std::printf("bike ride: game %.0f sim s/s, raw Box2D replica %.0f sim s/s, ratio %.3f (target >= 0.8)\n",
                gameRate, rawRate, gameRate / rawRate);
    std::printf(
        "one ride of %.1f s: %d fixed steps in the game, %d in the replica; the frame ends at x = %.1f m "
        "(game) and %.1f m (replica)\n",
        kRideSeconds, gameSteps, kRideSteps, gameX, rawX);
}

}  // namespace

int main(int argc, char** argv) {
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--only=game") == 0) {
            GameRide g;
            g.Build();
            std::printf("game: %d fixed steps\n", RideStepsGame(g));
            return 0;
        }
        if (std::strcmp(argv[i], "--only=raw") == 0) {
            RawRide r;
            std::printf("raw: %d fixed steps\n", RideStepsRaw(r));
            return 0;
        }
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    PrintRatio();
    benchmark::Shutdown();
    return 0;
}
