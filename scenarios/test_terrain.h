// The bike's proving ground, on the "Ground" layer: a flat run, a ramp, a kicker over a pit, a hill, a big
// kicker for flips, a low tunnel over bumps, and a launch ramp over a bottomless pit whose flight lasts well
// over 1.5 s. Distances in metres; the bike starts at x = 0 facing right.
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
    static constexpr float TUNNEL_START = 340.0f;
    static constexpr float TUNNEL_END = 376.0f;
    static constexpr float TUNNEL_ROOM = 2.3f;  // m from the flat floor to the ceiling
    static constexpr float LAUNCH_LIP = 424.76f;
    static constexpr float LAUNCH_LANDING = 439.26f;  // where the ground starts again past the pit
    static constexpr float END = 480.0f;

    // The ground line from left to right, up to the launch ramp's lip.
    static std::vector<Vec2> Profile();
    // The ground past the launch pit, from left to right.
    static std::vector<Vec2> Landing();
    // The tunnel's ceiling, from right to left so that it holds what is below it.
    static std::vector<Vec2> Ceiling();
    // The highest ground under x (the pit bottom under the gaps; the ceiling does not count); NaN over the
    // bottomless pit.
    static float GroundHeight(float x);
    // Static objects "Terrain", "Landing" and "Ceiling" with those lines as chain colliders; returns the
    // first.
    static Object* Build(Scene& scene);
};

}  // namespace qv
