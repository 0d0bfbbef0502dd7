// Templates (bikes, objects, backgrounds, effects, screens): read, linked against the real data folder and
// built into a scene.
#include "engine/data/resources.h"
#include "engine/engine.h"
#include "fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    qv::fuzz::Quiet();
    qv::Engine engine;
    qv::Resources& resources = qv::Resources::Of(engine);
    resources.SetDataRoot(QV_DEFAULT_DATA_DIR);
    auto loaded = resources.LoadFile(qv::fuzz::AsFile(qv::fuzz::Text(data, size), "template.json"));
    if (loaded) {
        qv::Scene& scene = engine.CreateScene("Fuzz", true);
        loaded->Instantiate(scene);
    }
    return 0;
}
