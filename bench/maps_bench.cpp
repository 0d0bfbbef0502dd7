// Map loading: a map root and its first segment, blocking and in the background, and what a background
// segment load costs the main thread (the frame in which it completes and is built). The largest of the
// first five maps, map 5, is the scenario; the cache is emptied before every load.
#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <thread>

#include "engine/component_registry.h"
#include "engine/data/resources.h"
#include "engine/data/template.h"
#include "engine/data/template_request.h"
#include "engine/engine.h"
#include "engine/log.h"
#include "engine/object.h"
#include "game/game_components.h"
#include "game/maps/map_manager.h"

namespace {

using namespace qv;

constexpr int MAP = 5;

struct MapBench {
    MapBench() {
        static bool registered = [] {
            RegisterEngineComponents(ComponentRegistry::Global());
            RegisterGameComponents(ComponentRegistry::Global());
            Log::SetMinimumLevel(LogLevel::Error);
            return true;
        }();
        (void)registered;
        resources = &Resources::Of(*engine);
    }
    void EmptyCache() { resources->SetDataRoot(resources->dataRoot()); }

    std::unique_ptr<Engine> engine = std::make_unique<Engine>();
    Scene& home = engine->CreateScene("Home", true);
    Resources* resources = nullptr;
};

void BM_MapAndFirstSegmentBlocking(benchmark::State& state) {
    MapBench b;
    for (auto _ : state) {
        b.EmptyCache();
        auto root = b.resources->Load("Map/Map " + std::to_string(MAP));
        Object* map = root->Instantiate(b.home);
        map->GetComponent<MapManager>()->setStartMap(MAP);
        benchmark::DoNotOptimize(map);
        state.PauseTiming();
        b.home.DestroyImmediate(*map);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_MapAndFirstSegmentBlocking)->Unit(benchmark::kMillisecond);

// Both documents asked for in the background; the frame loop completes them and the map builds.
void BM_MapAndFirstSegmentInBackground(benchmark::State& state) {
    MapBench b;
    for (auto _ : state) {
        b.EmptyCache();
        auto root = b.resources->LoadAsync("Map/Map " + std::to_string(MAP));
        auto segment = b.resources->LoadAsync("CheckPoint/Map " + std::to_string(MAP) + "/Checkpoint0");
        while (!root->done() || !segment->done()) b.engine->Frame(0.0f);
        Object* map = root->result()->Instantiate(b.home);
        map->GetComponent<MapManager>()->setStartMap(MAP);  // segment 0 is cached now
        benchmark::DoNotOptimize(map);
        state.PauseTiming();
        b.home.DestroyImmediate(*map);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_MapAndFirstSegmentInBackground)->Unit(benchmark::kMillisecond);

// The main thread's share of a segment streamed in behind a checkpoint: the worker has parsed it, and the
// timed frame completes the load and builds the segment into the map.
void BM_SegmentLoadMainThreadCost(benchmark::State& state) {
    MapBench b;
    auto root = b.resources->Load("Map/Map " + std::to_string(MAP));
    MapManager* map = root->Instantiate(b.home)->GetComponent<MapManager>();
    map->setStartMap(MAP);
    b.engine->RunFrames(2);
    for (auto _ : state) {
        state.PauseTiming();
        if (Object* old = map->Segment(1)) b.home.DestroyImmediate(*old);
        map->ReStartMap();
        b.resources->SetDataRoot(b.resources->dataRoot());
        map->LoadAsyncCheckPointIndex(1);
        std::this_thread::sleep_for(std::chrono::milliseconds(15));
        state.ResumeTiming();
        b.engine->Frame(0.0f);
        b.engine->Frame(0.0f);
        state.PauseTiming();
        if (!map->HasSegment(1)) state.SkipWithError("segment 1 was not built");
        state.ResumeTiming();
    }
}
BENCHMARK(BM_SegmentLoadMainThreadCost)->Unit(benchmark::kMicrosecond);

// A frame with nothing to complete, to read the one above against.
void BM_EmptyFrame(benchmark::State& state) {
    MapBench b;
    auto root = b.resources->Load("Map/Map " + std::to_string(MAP));
    MapManager* map = root->Instantiate(b.home)->GetComponent<MapManager>();
    map->setStartMap(MAP);
    for (auto _ : state) {
        b.engine->Frame(0.0f);
        b.engine->Frame(0.0f);
    }
}
BENCHMARK(BM_EmptyFrame)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
