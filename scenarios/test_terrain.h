// The bike's proving ground: one ground profile with a flat run, a ramp, a kicker over a pit, a hill and a
// big kicker for flips, on the "Ground" layer. Distances in metres; the bike starts at x = 0 facing right.
#pragma once

#include <vector>

#include "engine/math.h"

namespace qv {

class Object;
class Scene;

class TestTerrain {
  public:
    // Where each piece begins, for rides that aim at one.
    static constexpr float RAMP_START = 40.0f;
    static constexpr float KICKER_LIP = 96.0f;
    static constexpr float KICKER_LANDING = 105.0f;
    static constexpr float HILL_START = 150.0f;
    static constexpr float BIG_KICKER_LIP = 272.0f;
    static constexpr float BIG_LANDING = 287.0f;
    static constexpr float END = 420.0f;

    // The ground line from left to right.
    static std::vector<Vec2> Profile();
    // The highest ground under x (the pit bottom under the gaps).
    static float GroundHeight(float x);
    // A static object "Terrain" with the profile as a chain collider.
    static Object* Build(Scene& scene);
};

}  // namespace qv
