// What the ghost and the recording cost: a frame of map 9 ridden by the autopilot in the real Home scene,
// drawn at 1280x720, with and without the ghost of a best run beside it and the recorder (the whole frame, so
// the difference is within its noise); posing the ghost and the recorder's work of a frame on their own; and
// how big a recording is per minute of ride.
#include <benchmark/benchmark.h>

#include <cstdlib>

#include "engine/log.h"
#include "engine/scene.h"
#include "game/bike/player_manager.h"
#include "game/core/gameplay_manager.h"
#include "game/core/rx_manager.h"
#include "game/replay/ghost_player.h"
#include "game/replay/ghost_rider.h"
#include "game/replay/ride_recorder.h"
#include "scenarios/home_game.h"
#include "scenarios/map_ride.h"
#include "scenarios/scripted_ride.h"

namespace {

using namespace qv;

constexpr int MAP = 9;

struct Game {
    Game() {
        Log::SetMinimumLevel(LogLevel::Error);
        std::string error;
        if (!game.Start(error)) std::abort();
        recorder = RideRecorder::In(game.home());
        // One finished ride: the map's best run, which later rides show as their ghost.
        if (!Ride(100000)) std::abort();
    }
    // Loads the map again and rides it with the autopilot for at most `frames` frames (after the opening
    // card and count); true when it reached the finish.
    bool Ride(int frames) {
        GameplayManager& gameplay = *GameplayManager::Instance();
        gameplay.DestroyMap();
        game.Frame();
        gameplay.LoadMapAt(MAP);
        game.Frames(2);
        game.UntilRiding();
        return RideOn(frames);
    }
    bool RideOn(int frames) {
        auto* rider = dynamic_cast<PlayerManager*>(GameplayManager::Instance()->player.Get());
        if (!rider) std::abort();
        bool finished = false;
        auto stop = RxManager::stopTime.Subscribe([&] { finished = true; });
        ScriptedRide ride(game.engine(), *rider, InputScript{});
        MapRide::Pilot pilot = MapRide::AutopilotPilot();
        for (int i = 0; i < frames && !finished; ++i) {
            pilot(ride);
            ride.Frame();
        }
        stop.Dispose();
        return finished;
    }
    HomeGame game{HomeGameOptions{.width = 1280, .height = 720}};
    RideRecorder* recorder = nullptr;
};

// Arg 0: the ghost shown and the recorder on; 1: the ghost switched off; 2: the recorder off too. A frame of
// riding, drawn.
void BM_RideFrame(benchmark::State& state) {
    Game g;
    GhostPlayer::SetEnabled(g.game.engine(), state.range(0) == 0);
    g.recorder->SetEnabled(state.range(0) < 2);
    g.game.SetDrawing(true);
    g.Ride(40);
    // Switched off, the ghost is hidden: what it saves is its drawing.
    if (!GhostPlayer::In(g.game.home())->ghost()) state.SkipWithError("no ghost of the best run");
    for (auto _ : state) {
        // A fresh ride every few seconds, so that every frame measured is one of riding.
        state.PauseTiming();
        if (g.game.engine().frameCount() % 400 == 0) g.Ride(1);
        state.ResumeTiming();
        g.RideOn(1);
    }
}
BENCHMARK(BM_RideFrame)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMicrosecond);

// Posing the ghost for a frame: the run's pose at the moment, blended between samples, put on its parts.
void BM_GhostPose(benchmark::State& state) {
    Game g;
    g.Ride(40);
    GhostPlayer* player = GhostPlayer::In(g.game.home());
    GhostRider* ghost = player->ghost();
    if (!ghost || !player->run()) {
        state.SkipWithError("no ghost of the best run");
        return;
    }
    const RideRecording& run = *player->run();
    float t = 0.0f;
    for (auto _ : state) {
        ghost->Show(run.At(t));
        t = t + 1.0f / 40.0f > run.duration() ? 0.0f : t + 1.0f / 40.0f;
    }
}
BENCHMARK(BM_GhostPose)->Unit(benchmark::kMicrosecond);

// The recorder's share of a frame of riding: taking the poses of the rider and the map's pieces and the
// samples that fall in the frame. A ride's worth of frames (the samples are kept).
void BM_RecorderFrame(benchmark::State& state) {
    Game g;
    g.Ride(40);
    if (!g.recorder->recording()) {
        state.SkipWithError("the ride is not being recorded");
        return;
    }
    for (auto _ : state) g.recorder->LateFrame();
}
BENCHMARK(BM_RecorderFrame)->Iterations(40 * 60)->Unit(benchmark::kMicrosecond);

// The size of the finished ride's recording, in bytes per minute of ride.
void BM_RecordingBytesPerMinute(benchmark::State& state) {
    Game g;
    const RideRecording* ride = g.recorder->lastRide();
    if (!ride || ride->duration() <= 0.0f) {
        state.SkipWithError("no finished ride");
        return;
    }
    size_t bytes = 0;
    for (auto _ : state) benchmark::DoNotOptimize(bytes = ride->Encode().size());
    state.counters["bytes_per_minute"] = static_cast<double>(bytes) * 60.0 / ride->duration();
    state.counters["ride_seconds"] = ride->duration();
}
BENCHMARK(BM_RecordingBytesPerMinute)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
