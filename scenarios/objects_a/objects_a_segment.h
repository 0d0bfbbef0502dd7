// The level-object test segment: flat ground with a plank shuttle at the start and one of each trigger
// mechanism and moving platform after it. Tests and tools ride it headless.
#pragma once

#include <string>

namespace qv {

class Engine;
class Object;
class Scene;

struct ObjectsSegmentA {
    static constexpr float SHUTTLE_PLANK_TOP = 1.15f;  // m, the top of the shuttle's plank at the start
    static constexpr float SHUTTLE_START_X = 2.0f;     // m
    static constexpr float GATE_X = 20.0f;             // m, the rising gate
    static constexpr float BARRIER_X = 28.0f;          // m, the barrier the switch removes

    // The segment's file (beside this source).
    static std::string File();
    // Builds the segment into `scene`; nullptr (logged) if the file or a template it uses is bad.
    static Object* Load(Engine& engine, Scene& scene);
};

}  // namespace qv
