/*
 * Finds the segment's JSON beside this source through the compile-time __FILE__ path and
 * instantiates it into the caller's scene, or returns null when loading fails.
 */
#include "scenarios/objects_a/objects_a_segment.h"

#include <filesystem>

#include "engine/data/resources.h"
#include "engine/engine.h"

namespace qv {

std::string ObjectsSegmentA::File() {
    return (std::filesystem::path(__FILE__).parent_path() / "Segment A.json").string();
}

Object* ObjectsSegmentA::Load(Engine& engine, Scene& scene) {
    auto segment = Resources::Of(engine).LoadFile(File());
    return segment ? segment->Instantiate(scene) : nullptr;
}

}  // namespace qv
