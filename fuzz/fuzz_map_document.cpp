// Map roots and map segments: read, built into a scene with physics, and stepped for a few frames, so that
// whatever the loader lets through also meets the physics.
#include "engine/data/resources.h"
#include "engine/engine.h"
#include "fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    qv::fuzz::Quiet();
    qv::Engine engine;
    qv::Resources& resources = qv::Resources::Of(engine);
    resources.SetDataRoot(QV_DEFAULT_DATA_DIR);
    auto loaded = resources.LoadFile(qv::fuzz::AsFile(qv::fuzz::Text(data, size), "map.json"));
    if (!loaded) return 0;
    qv::Scene& scene = engine.CreateScene("Fuzz", true);
    loaded->Instantiate(scene);
    for (int frame = 0; frame < 3; ++frame) engine.Frame(1.0f / 40.0f);
    return 0;
}
