// Frame cost of the picture in the headless twin (SDL's software renderer) at 1280×720: a ride-like scene
// with a long terrain strip, level objects, a bike and rider, particles and an interface stand-in.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <memory>
#include <string>

#include "engine/engine.h"
#include "engine/object.h"
#include "engine/render/camera.h"
#include "engine/render/display.h"
#include "engine/render/painter.h"
#include "engine/render/particle_system.h"
#include "engine/render/render_system.h"
#include "engine/render/screen_overlay.h"
#include "engine/render/shape_renderer.h"
#include "engine/render/strip_renderer.h"
#include "engine/render/vector_canvas.h"

namespace {

using namespace qv;

constexpr double FRAME_BUDGET_MS = 25.0;  // one frame at 40 frames per second

Shape Box(Vec2 c, Vec2 size, float corner, Color color) {
    Shape s;
    s.kind = ShapeKind::RoundedRect;
    s.center = c;
    s.size = size;
    s.cornerRadius = corner;
    s.fill.color = color;
    s.outlineColor = {0.15f, 0.12f, 0.1f, 1};
    s.outlineWidth = 0.04f;
    return s;
}

Shape Disc(Vec2 c, float r, Color color) {
    Shape s;
    s.kind = ShapeKind::Circle;
    s.center = c;
    s.radius = r;
    s.fill.kind = FillKind::Radial;
    s.fill.color = color;
    s.fill.color2 = {color.r * 0.6f, color.g * 0.6f, color.b * 0.6f, 1};
    s.fill.from = c;
    s.fill.to = c + Vec2{r, 0};
    return s;
}

// Forty panels with a label each, like a busy ride HUD with a pause menu over it.
class InterfaceStandIn : public EngineSystem, public ScreenOverlay {
  public:
    void DrawOverlay(Painter& painter) override {
        VectorCanvas canvas(painter);
        TextStyle style;
        style.size = 22;
        for (int i = 0; i < 40; ++i) {
            float x = 20.0f + (i % 8) * 156.0f, y = 20.0f + (i / 8) * 60.0f;
            Shape panel = Box({x + 70, y + 22}, {140, 44}, 12, {0.1f, 0.2f, 0.3f, 0.8f});
            panel.outlineWidth = 0;
            canvas.DrawShape(panel);
            canvas.Flush();
            painter.DrawText("Label " + std::to_string(i), {x + 12, y + 8}, 0, style);
        }
    }
};

struct RideScene {
    Engine engine;
    RenderSystem* render = nullptr;
    Object* camera = nullptr;
    Object* bike = nullptr;

    RideScene() {
        std::string error;
        auto display = Display::Open({true, 1280, 720}, error);
        render = Display::Install(engine, std::move(display));
        engine.AddSystem(std::make_unique<InterfaceStandIn>());
        Scene& scene = engine.CreateScene("Ride");
        camera = scene.CreateObject("Camera");
        auto* cam = camera->AddComponent<Camera>();
        cam->orthographicSize = 5.0f;

        auto* ground = scene.CreateObject("Ground")->AddComponent<StripRenderer>();
        ground->drawingLayer = "Ground";
        for (int i = 0; i <= 600; ++i)
            ground->points.push_back(
                {static_cast<float>(i), -3.0f + 1.2f * std::sin(i * 0.07f) + 0.3f * std::sin(i * 0.31f)});
        ground->fillDepth = 8.0f;

        for (int i = 0; i < 60; ++i) {
            Object* o = scene.CreateObject("Object " + std::to_string(i));
            o->SetLocalPosition({10.0f * i + 3.0f, -1.0f, 0});
            o->SetLocalRotation({0, 0, 7.0f * i});
            auto* r = o->AddComponent<ShapeRenderer>();
            r->drawingLayer = "Objects";
            r->shapes.push_back(Box({0, 0}, {1.2f, 1.2f}, 0.15f, {0.8f, 0.55f, 0.3f, 1}));
            r->shapes.back().shadowColor = {0, 0, 0, 0.3f};
            r->shapes.push_back(Box({0, 0}, {0.8f, 0.8f}, 0.08f, {0.7f, 0.45f, 0.25f, 1}));
            r->shapes.push_back(Disc({0, 1.2f}, 0.35f, {1.0f, 0.8f, 0.2f, 1}));
        }

        bike = scene.CreateObject("Bike");
        auto* b = bike->AddComponent<ShapeRenderer>();
        b->drawingLayer = "Player";
        for (float x : {-0.78f, 0.82f}) {
            b->shapes.push_back(Disc({x, 0.36f}, 0.36f, {0.15f, 0.15f, 0.17f, 1}));
            b->shapes.push_back(Disc({x, 0.36f}, 0.25f, {0.8f, 0.85f, 0.9f, 1}));
            b->shapes.push_back(Disc({x, 0.36f}, 0.07f, {0.3f, 0.3f, 0.35f, 1}));
        }
        for (int i = 0; i < 9; ++i)
            b->shapes.push_back(
                Box({-0.5f + i * 0.12f, 0.8f + 0.1f * i}, {0.4f, 0.15f}, 0.05f, {0.9f, 0.4f, 0.2f, 1}));

        auto* dust = bike->AddComponent<ParticleSystem>();
        dust->drawingLayer = "Effects";
        dust->emissionRate = 160.0f;
        dust->startLifetime = {1.2f, 1.3f};
        dust->startSpeed = {1.0f, 3.0f};
        dust->spread = 60.0f;
        dust->direction = 120.0f;
        dust->gravity = {0, -2};
        dust->maxParticles = 200;
        dust->colorOverLife.stops = {{0, {0.8f, 0.7f, 0.6f, 0.9f}}, {1, {0.8f, 0.7f, 0.6f, 0}}};
        engine.RunFrames(80);  // the particle system fills up
    }

    // Rides along the terrain: the view moves every frame, as in a ride.
    void Step(int frame) {
        float x = 20.0f + 0.4f * static_cast<float>(frame % 1400);
        camera->SetLocalPosition({x, 0.0f, -10});
        bike->SetLocalPosition({x, -2.0f, 0});
        engine.Frame(1.0f / 40.0f);
    }
};

void BM_RideFrame(benchmark::State& state) {
    RideScene scene;
    int frame = 0;
    auto start = std::chrono::steady_clock::now();
    for (auto _ : state) scene.Step(frame++);
    double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    double ms = state.iterations() > 0 ? 1e3 * seconds / static_cast<double>(state.iterations()) : 0.0;
    state.counters["ms_per_frame"] = ms;
    state.counters["budget_fraction"] = ms / FRAME_BUDGET_MS;
    state.counters["drawn"] = scene.render->drawnRenderers();
    state.counters["culled"] = scene.render->culledRenderers();
}
BENCHMARK(BM_RideFrame)->Unit(benchmark::kMillisecond)->MinTime(2.0);

}  // namespace

BENCHMARK_MAIN();
