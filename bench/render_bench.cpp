// What drawing the game's own screens costs in the headless twin: the real Home scene and its templates,
// played to each screen the way a player gets there, at 1280×720 and 1920×1080.
//
//   Home           a returning player's home screen
//   MapSelection   the map pages, after the home screen's play button
//   Victory        the victory screen after map 1, ridden from its input script
//   RideN          the ride HUD over map N mid-ride (map 1 from its script, 29 and 76 by the autopilot)
//
// Each iteration runs one real frame of the game without drawing, then draws that frame (the render system
// and the display's end of frame, where the twin rasterises): the manual time is the drawing alone;
// `frame_ms` adds the game's own work of the frame. Counters: draw calls and triangles a frame.
//
// The synthetic ride scene of old stays as a micro-benchmark of the renderers (BM_SyntheticRideFrame).
//
//   build-dev/bench/render_bench                                   # every screen, both sizes
//   build-dev/bench/render_bench --benchmark_filter=Ride1/w:1280   # one of them
//
// QV_RENDER_BENCH_SHOTS=DIR saves each screen's last measured frame there (Home_1280.png...), so a change to
// the rasteriser can show the pictures it draws are the ones drawn before; with QV_RENDER_BENCH_SHOTS_EVERY=N
// every Nth measured frame too (Ride1_1280_40.png...), a ride's frames as it goes. bench/same_pictures.sh
// compares two builds' pictures that way.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "engine/engine.h"
#include "engine/input/input.h"
#include "engine/log.h"
#include "engine/object.h"
#include "engine/prefs/preference_store.h"
#include "engine/render/camera.h"
#include "engine/render/display.h"
#include "engine/render/painter.h"
#include "engine/render/particle_system.h"
#include "engine/render/render_system.h"
#include "engine/render/screen_overlay.h"
#include "engine/render/shape_renderer.h"
#include "engine/render/strip_renderer.h"
#include "engine/render/vector_canvas.h"
#include "game/core/clock.h"
#include "game/core/pref_keys.h"
#include "game/core/ui_manager.h"
#include "game/pilot/screen_buttons.h"
#include "scenarios/home_game.h"
#include "scenarios/map_ride.h"
#include "scenarios/scripted_ride.h"

namespace {

using namespace qv;

constexpr int MEASURED_FRAMES = 160;  // four seconds of the game
constexpr double FRAME_BUDGET_MS = 25.0;

// A game brought to one screen, and the frame that keeps it going there (a ride goes on riding).
struct Screen {
    std::unique_ptr<HomeGame> game;
    std::unique_ptr<MapRide> ride;
    std::unique_ptr<ScriptedRide> scripted;
    MapRide::Pilot pilot;
    std::filesystem::path profile;

    ~Screen() {
        scripted.reset();
        ride.reset();
        game.reset();
        if (!profile.empty()) std::filesystem::remove_all(profile);
    }
    Engine& engine() { return game ? game->engine() : ride->engine(); }
    void Frame() {
        if (scripted) {
            if (pilot) pilot(*scripted);
            scripted->Frame();
        } else {
            engine().RunFrames(1);
        }
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) Frame();
    }
};

bool StartReturningPlayer(Screen& s, int width, int height, std::string& error) {
    s.profile = std::filesystem::temp_directory_path() /
                ("quorvane-render-bench-" + std::to_string(::getpid()) + "-" + std::to_string(width));
    std::filesystem::remove_all(s.profile);
    {
        PreferenceStore prefs(s.profile.string());
        prefs.SetInt(std::string(PrefKeys::MAP), 12);
        // Today's bonus already taken: its popup would stand over the home screen.
        prefs.SetInt(std::string(PrefKeys::DAILY_BONUS), Clock::Today());
        prefs.Save();
    }
    HomeGameOptions options;
    options.profileDir = s.profile.string();
    options.width = width;
    options.height = height;
    s.game = std::make_unique<HomeGame>(options);
    if (!s.game->Start(error)) return false;
    s.Frames(40);
    return true;
}

bool Click(Screen& s, const std::string& suffix, std::string& error) {
    const auto buttons = PressableButtons(s.engine());
    const ScreenButton* b = FindButton(buttons, suffix);
    if (!b) {
        error = "'" + suffix + "' cannot be clicked";
        return false;
    }
    Input& input = *s.engine().GetSystem<Input>();
    Tapper tap;
    tap.Tap(input, b->at);
    s.Frame();
    tap.Step(input);
    s.Frames(60);
    return true;
}

bool StartRide(Screen& s, int map, int width, int height, std::string& error) {
    MapRideOptions options;
    options.map = map;
    options.width = width;
    options.height = height;
    s.ride = std::make_unique<MapRide>(options);
    if (!s.ride->Start(error)) return false;
    InputScript script;
    if (map == 1) {
        auto loaded = InputScript::LoadFile(std::string(QV_DEFAULT_DATA_DIR) + "/rides/map1.inputs", &error);
        if (!loaded) return false;
        script = *loaded;
    } else {
        s.pilot = MapRide::AutopilotPilot();
    }
    s.scripted = std::make_unique<ScriptedRide>(s.engine(), *s.ride->rider(), script);
    return true;
}

using Setup = std::function<bool(Screen&, int, int, std::string&)>;

bool Home(Screen& s, int w, int h, std::string& error) {
    return StartReturningPlayer(s, w, h, error);
}

bool MapSelection(Screen& s, int w, int h, std::string& error) {
    return StartReturningPlayer(s, w, h, error) && Click(s, "Home Screen/Content/Play", error);
}

bool Victory(Screen& s, int w, int h, std::string& error) {
    if (!StartRide(s, 1, w, h, error)) return false;
    s.scripted->Run(120.0, false, [] {
        UIManager* ui = UIManager::Instance();
        return ui && ui->mainScreen() == UIManager::MainScreen::Victory;
    });
    UIManager* ui = UIManager::Instance();
    if (!ui || ui->mainScreen() != UIManager::MainScreen::Victory) {
        error = "map 1's script did not reach the victory screen (screen " +
                std::to_string(ui ? static_cast<int>(ui->mainScreen()) : -1) + " after " +
                std::to_string(s.scripted->rideSeconds()) + " s)";
        return false;
    }
    s.scripted.reset();  // the ride is over; the screen's own frames go on
    s.Frames(120);       // the stars and coins have counted up
    return true;
}

Setup MidRide(int map, double seconds) {
    return [map, seconds](Screen& s, int w, int h, std::string& error) {
        if (!StartRide(s, map, w, h, error)) return false;
        while (s.scripted->rideSeconds() < seconds && s.scripted->stats().crashes == 0) s.Frame();
        if (s.scripted->stats().crashes > 0) {
            error = "the rider crashed before mid-ride";
            return false;
        }
        return true;
    };
}

// One frame of the screen, then its drawing; apart so that bench/callgrind_frame.sh counts these alone.
[[gnu::noinline]] void MeasuredFrame(Screen& s, RenderSystem& render, Display& display,
                                     std::chrono::steady_clock::time_point& t0,
                                     std::chrono::steady_clock::time_point& t1,
                                     std::chrono::steady_clock::time_point& t2) {
    using Clock = std::chrono::steady_clock;
    t0 = Clock::now();
    s.Frame();
    t1 = Clock::now();
    render.drawing = true;
    render.Render(s.engine());
    display.EndFrame(s.engine());
    render.drawing = false;
    t2 = Clock::now();
}

void BM_Screen(benchmark::State& state, const char* name, Setup setup) {
    Log::SetStderr(false);
    const int width = static_cast<int>(state.range(0)), height = static_cast<int>(state.range(1));
    Screen s;
    std::string error;
    if (!setup(s, width, height, error)) {
        state.SkipWithError(error.c_str());
        return;
    }
    Engine& engine = s.engine();
    RenderSystem& render = *engine.GetSystem<RenderSystem>();
    Display& display = *engine.GetSystem<Display>();
    render.drawing = false;
    double frameSeconds = 0.0;
    long drawCalls = 0, triangles = 0;
    using Clock = std::chrono::steady_clock;
    const char* shots = std::getenv("QV_RENDER_BENCH_SHOTS");
    const char* every = std::getenv("QV_RENDER_BENCH_SHOTS_EVERY");
    const int shotEvery = shots && every ? std::atoi(every) : 0;
    int frame = 0;
    for (auto _ : state) {
        Clock::time_point t0, t1, t2;
        MeasuredFrame(s, render, display, t0, t1, t2);
        const PaintStats& stats = display.painter().stats();
        drawCalls += stats.drawCalls;
        triangles += stats.triangles;
        state.SetIterationTime(std::chrono::duration<double>(t2 - t1).count());
        frameSeconds += std::chrono::duration<double>(t2 - t0).count();
        if (shotEvery > 0 && ++frame % shotEvery == 0) {
            const std::string file =
                std::string(name) + "_" + std::to_string(width) + "_" + std::to_string(frame) + ".png";
            if (!display.SaveScreenshot((std::filesystem::path(shots) / file).string(), error))
                state.SkipWithError(error.c_str());
        }
    }
    const double n = static_cast<double>(state.iterations());
    state.counters["draw_calls"] = static_cast<double>(drawCalls) / n;
    state.counters["triangles"] = static_cast<double>(triangles) / n;
    state.counters["frame_ms"] = 1e3 * frameSeconds / n;
    state.counters["budget_fraction"] = 1e3 * frameSeconds / n / FRAME_BUDGET_MS;
    if (shots) {
        const std::string file = std::string(name) + "_" + std::to_string(width) + ".png";
        if (!display.SaveScreenshot((std::filesystem::path(shots) / file).string(), error))
            state.SkipWithError(error.c_str());
    }
    Log::SetStderr(true);
}

void Sizes(benchmark::internal::Benchmark* b) {
    b->ArgNames({"w", "h"})->Args({1280, 720})->Args({1920, 1080});
    b->Iterations(MEASURED_FRAMES)->UseManualTime()->Unit(benchmark::kMillisecond);
}

BENCHMARK_CAPTURE(BM_Screen, Home, "Home", Setup(Home))->Apply(Sizes);
BENCHMARK_CAPTURE(BM_Screen, MapSelection, "MapSelection", Setup(MapSelection))->Apply(Sizes);
BENCHMARK_CAPTURE(BM_Screen, Victory, "Victory", Setup(Victory))->Apply(Sizes);
BENCHMARK_CAPTURE(BM_Screen, Ride1, "Ride1", MidRide(1, 6.0))->Apply(Sizes);
BENCHMARK_CAPTURE(BM_Screen, Ride29, "Ride29", MidRide(29, 25.0))->Apply(Sizes);
BENCHMARK_CAPTURE(BM_Screen, Ride76, "Ride76", MidRide(76, 40.0))->Apply(Sizes);

// --- the synthetic scene: the renderers alone ----------------------------------------------------------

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

struct SyntheticScene {
    Engine engine;
    RenderSystem* render = nullptr;
    Object* camera = nullptr;
    Object* bike = nullptr;

    SyntheticScene() {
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

void BM_SyntheticRideFrame(benchmark::State& state) {
    SyntheticScene scene;
    int frame = 0;
    for (auto _ : state) scene.Step(frame++);
    state.counters["drawn"] = scene.render->drawnRenderers();
    state.counters["culled"] = scene.render->culledRenderers();
}
BENCHMARK(BM_SyntheticRideFrame)->Unit(benchmark::kMillisecond)->MinTime(1.0);

}  // namespace

BENCHMARK_MAIN();
