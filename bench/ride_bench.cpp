// Whole rides: the autopilot over every map in the real game, headless. Each run starts the game (the Home
// scene, the loading cover, the map) and rides to the finish. Counters per map: the ride timer, simulated
// seconds, whether it finished, and how many simulated seconds one wall-clock second buys (the `realtime`
// factor). At the end: the maps finished, the simulated ride time and the wall time of riding them all, and
// the slowest map.
//
//   build-dev/bench/ride_bench [--benchmark_repetitions=3] [--benchmark_filter=AutopilotRide/1/]
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <map>
#include <string>

#include "engine/log.h"
#include "game/core/gameplay_manager.h"
#include "scenarios/map_ride.h"

namespace {

using namespace qv;

struct Measured {
    double wallSeconds = 0.0;  // ride only, the last run
    double simSeconds = 0.0;
    float time = 0.0f;
    bool finished = false;
};
std::map<int, Measured> measured;

void AutopilotRide(benchmark::State& state) {
    const int map = static_cast<int>(state.range(0));
    Log::SetMinimumLevel(LogLevel::Error);
    MapRideResult last;
    for (auto _ : state) {
        MapRideOptions options;
        options.map = map;
        MapRide ride(options);
        std::string error;
        if (!ride.Start(error)) {
            state.SkipWithError(error.c_str());
            return;
        }
        last = ride.Ride({}, MapRide::AutopilotPilot());
        benchmark::DoNotOptimize(last.distance);
    }
    state.counters["ride_time"] = last.time;
    state.counters["sim_seconds"] = last.simSeconds;
    state.counters["finished"] = last.finished ? 1 : 0;
    state.counters["crashes"] = last.crashes;
    state.counters["realtime"] = last.wallSeconds > 0 ? last.simSeconds / last.wallSeconds : 0.0;
    measured[map] = {last.wallSeconds, last.simSeconds, last.time, last.finished};
}
BENCHMARK(AutopilotRide)
    ->DenseRange(1, GameplayManager::MAX_MAP)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();

    int slowest = 0;
    int finished = 0;
    double simSeconds = 0.0, wallSeconds = 0.0;
    for (auto& [map, m] : measured) {
        if (!slowest || m.wallSeconds > measured[slowest].wallSeconds) slowest = map;
        finished += m.finished ? 1 : 0;
        simSeconds += m.simSeconds;
        wallSeconds += m.wallSeconds;
    }
    if (!measured.empty())
        std::printf("%d of %zu maps finished: %.1f s simulated in %.2f s of riding (%.0fx real time)\n",
                    finished, measured.size(), simSeconds, wallSeconds,
                    wallSeconds > 0 ? simSeconds / wallSeconds : 0.0);
    if (slowest) {
        const Measured& m = measured[slowest];
        std::printf("slowest map: %d, %.1f s simulated in %.3f s of riding (%s, ride timer %.2f s)\n",
                    slowest, m.simSeconds, m.wallSeconds, m.finished ? "finished" : "not finished", m.time);
    }
    return 0;
}
