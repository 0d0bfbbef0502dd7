// Scene documents (the Home scene and its like): read and their roots built.
#include "engine/data/resources.h"
#include "engine/engine.h"
#include "fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    qv::fuzz::Quiet();
    qv::Engine engine;
    qv::Resources& resources = qv::Resources::Of(engine);
    const std::string root = qv::fuzz::ScratchDataRoot();
    resources.SetDataRoot(root);
    std::ofstream(root + "/Fuzz/Scene.json", std::ios::binary | std::ios::trunc)
        << qv::fuzz::Text(data, size);
    qv::Scene& scene = engine.CreateScene("Fuzz", true);
    resources.LoadSceneDocument(scene, "Fuzz/Scene");
    return 0;
}
