// Building templates: a segment-sized template of 200 objects with a few components each, references
// between them, loaded once and then built into a scene as the map does for every segment and respawn.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "engine/component_registry.h"
#include "engine/data/resources.h"
#include "engine/engine.h"
#include "engine/log.h"
#include "engine/object.h"

namespace {

using namespace qv;

// The strings given to Reflect are the keys Piece writes into the JSON, so a renamed field has to
// change in both places. Piece sets only mass and bodyType; the other two keep the defaults
// declared here.
struct BenchBody : Component {
    int bodyType = 0;
    float mass = 1.0f;
    Vec2 centerOfMass;
    bool simulated = true;
    static void Reflect(Fields<BenchBody>& f) {
        f.Field("bodyType", &BenchBody::bodyType);
        f.Field("mass", &BenchBody::mass, "kg");
        f.Field("centerOfMass", &BenchBody::centerOfMass, "m");
        f.Field("simulated", &BenchBody::simulated);
    }
};

// Each shape holds its points in a vector of its own, so building a piece also has to fill a small
// array.
struct BenchShape : Component {
    std::vector<Vec2> points;
    Color fill;
    float friction = 0.4f;
    static void Reflect(Fields<BenchShape>& f) {
        f.Field("points", &BenchShape::points, "m");
        f.Field("fill", &BenchShape::fill);
        f.Field("friction", &BenchShape::friction);
    }
};

// Both references are written in the document as id strings, which have to be resolved to an
// object and a component of the same template.
struct BenchLink : Component {
    Ref<Object> target;
    Ref<BenchBody> body;
    float speed = 2.0f;
    static void Reflect(Fields<BenchLink>& f) {
        f.Field("target", &BenchLink::target);
        f.Field("body", &BenchLink::body);
        f.Field("speed", &BenchLink::speed, "m/s");
    }
};

constexpr int GROUPS = 11;
constexpr int PER_GROUP = 17;  // root, start, 11 groups, 11 × 17 pieces: 200 objects, 561 components

// Makes one object with three components. Piece(2, 4) gets the id "p2_4", position (6, 1) and
// rotation 40.
Json Piece(int g, int i) {
    std::string id = "p" + std::to_string(g) + "_" + std::to_string(i);
    Json shape = {{"type", "BenchShape"},
                  {"points", Json::array({Json::array({0, 0}), Json::array({1, 0}), Json::array({1, 1})})},
                  {"fill", "#80a0ff"}};
    Json body = {{"type", "BenchBody"}, {"id", id + ".body"}, {"mass", 2.5}, {"bodyType", 1}};
    // One reference points to the enclosing group and one to the body beside it: for Piece(2, 4)
    // these are "g2" and "p2_4.body". The ids must match those written for the group and the body.
    Json link = {{"type", "BenchLink"}, {"target", "g" + std::to_string(g)}, {"body", id + ".body"}};
    return {{"name", "Piece " + std::to_string(i)},
            {"id", id},
            {"position", Json::array({i * 1.5, g * 0.5})},
            {"rotation", i * 10},
            {"components", Json::array({shape, body, link})}};
}

// Owns the engine and a temporary data folder; scene and resources are plain pointers obtained
// from that engine and must not be used after it.
struct Fixture {
    std::string root;
    std::unique_ptr<Engine> engine;
    Scene* scene = nullptr;
    Resources* resources = nullptr;

    Fixture() {
        auto& registry = ComponentRegistry::Global();
        // The document names its components by these strings, so they are registered before
        // anything is loaded.
        registry.Add<BenchBody>("BenchBody");
        registry.Add<BenchShape>("BenchShape");
        registry.Add<BenchLink>("BenchLink");
        Log::SetStderr(false);
        // The process id keeps runs going at the same time in separate folders.
        root = (std::filesystem::temp_directory_path() / ("qv_template_bench_" + std::to_string(::getpid())))
                   .string();
        std::filesystem::create_directories(root + "/CheckPoint/Map 1");
        Json doc = {{"version", 1}, {"name", "Checkpoint0"}, {"children", Json::array()}};
        doc["children"].push_back({{"name", "Start"}, {"position", Json::array({0, 1})}});
        for (int g = 0; g < GROUPS; ++g) {
            Json group = {{"name", "Group " + std::to_string(g)},
                          {"id", "g" + std::to_string(g)},
                          {"position", Json::array({g * 30, 0})},
                          {"children", Json::array()}};
            for (int i = 0; i < PER_GROUP; ++i) group["children"].push_back(Piece(g, i));
            // push_back stores a copy, so the group must have all its pieces by now.
            doc["children"].push_back(group);
        }
        // The stream is a temporary: it is flushed and closed at the end of this statement, before
        // any load reads the file.
        std::ofstream(root + "/CheckPoint/Map 1/Checkpoint0.json") << doc.dump(2);
        engine = std::make_unique<Engine>();
        scene = &engine->CreateScene("Home");
        resources = &Resources::Of(*engine);
        resources->SetDataRoot(root);
    }
    // This body runs before the members are destroyed, so the folder goes while the engine still
    // exists.
    ~Fixture() { std::filesystem::remove_all(root); }
};

// Built on the first call and then shared by the benchmarks, which therefore use one engine and
// one resource cache.
Fixture& Shared() {
    static Fixture fixture;
    return fixture;
}

void BM_InstantiateSegment(benchmark::State& state) {
    auto& f = Shared();
    // The path is relative to the data root and leaves out the .json extension.
    auto segment = f.resources->Load("CheckPoint/Map 1/Checkpoint0");
    if (!segment) {
        state.SkipWithError("segment did not load");
        // Without this return, the counter after the loop would go through a null segment.
        return;
    }
    for (auto _ : state) {
        Object* made = segment->Instantiate(*f.scene);
        benchmark::DoNotOptimize(made);
        state.PauseTiming();
        // Each copy is removed off the clock, so the scene doesn't grow by 200 objects per
        // iteration.
        f.scene->DestroyImmediate(*made);
        f.engine->RunFrames(1);  // releases the destroyed copy
        state.ResumeTiming();
    }
    state.counters["objects"] = static_cast<double>(segment->objectCount());
}
BENCHMARK(BM_InstantiateSegment)->Unit(benchmark::kMicrosecond);

// Building alone, outside any scene (what a load checks once).
void BM_BuildSegment(benchmark::State& state) {
    auto& f = Shared();
    auto segment = f.resources->Load("CheckPoint/Map 1/Checkpoint0");
    // The result is dropped within the timed statement, so whatever its release costs is counted.
    for (auto _ : state) benchmark::DoNotOptimize(segment->Build());
}
BENCHMARK(BM_BuildSegment)->Unit(benchmark::kMicrosecond);

// A cold blocking load: read, parse, link and check.
void BM_LoadSegmentCold(benchmark::State& state) {
    auto& f = Shared();
    for (auto _ : state) {
        // The result isn't kept in a variable, so this loop holds no segment when UnloadUnused
        // runs.
        benchmark::DoNotOptimize(f.resources->Load("CheckPoint/Map 1/Checkpoint0"));
        state.PauseTiming();
        f.resources->UnloadUnused();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_LoadSegmentCold)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
