// The stunt run: a flat run-up, a big kicker over a long gap, a landing slope, and a deadly box hanging over
// the flat after the landing, low enough to catch the rider and the frame's top but not the wheels. A bike at
// full gas flies well past the time a flip needs to count; the box ends every ride that does not stop.
// Distances in metres; the bike starts at x = 0 facing right.
#pragma once

#include <vector>

#include "engine/math.h"

namespace qv {

class Object;
class Scene;

class StuntTerrain {
  public:
    static constexpr float KICKER_START = 45.0f;
    static constexpr float KICKER_LIP = 57.0f;
    static constexpr float LIP_HEIGHT = 4.5f;
    static constexpr float LANDING_START = 71.5f;  // the far side of the gap
    static constexpr float LANDING_HEIGHT = 2.8f;
    static constexpr float LANDING_END = 78.5f;
    static constexpr float BOX_X = 100.0f;  // the deadly box's near face
    static constexpr float BOX_SIZE = 2.0f;
    static constexpr float BOX_BOTTOM = 1.05f;  // m above the flat: just under the top of the bike's frame
    static constexpr float END = 180.0f;

    // The scripted ride that shows the whole run: full gas, lean back off the lip for one back flip, land,
    // and ride on into the box.
    static const char* RIDE_INPUTS;

    static std::vector<Vec2> Profile();
    // A static "Terrain" on the "Ground" layer and a static "Deadly Box" on the "Trap" layer.
    static void Build(Scene& scene);
};

}  // namespace qv
