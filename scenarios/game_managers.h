// The game's persistent managers keep their instance and quitting flag in statics, which outlive an engine.
// Anything that runs the game more than once in one process (tests, benchmarks, the ride tool) starts each
// run with this, so every run finds its managers fresh. A new manager goes into this one list.
#pragma once

namespace qv {

void ResetGameManagers();

}  // namespace qv
