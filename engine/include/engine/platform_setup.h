// Everything the platform supplies to a game, put into an engine in the order the frame needs it: the
// window (or the headless twin) with its render system, resources, the saved state, input (bound as
// input/bindings.json under the data root says), tweens, audio and the interface. The app, tools and
// whole-game tests all start the engine through here, so a headless test runs the same systems as the window.
#pragma once

#include <string>

#include "engine/engine.h"
#include "engine/render/display.h"

namespace qv {

struct PlatformOptions {
    DisplayOptions display;    // display.headless picks the software twin
    std::string dataRoot;      // empty: $QV_DATA_DIR, else the data directory the game was built with
    std::string profileDir;    // empty: the user's data directory ($XDG_DATA_HOME/quorvane)
    bool silent = false;       // no audio device (always so when headless)
    bool recordAudio = false;  // mix the sound on the engine's clock and keep it (AudioSystem::recording)
    // Where analytics events go; empty: $XDG_STATE_HOME/quorvane/analytics.jsonl ($QV_ANALYTICS=off:
    // nowhere).
    std::string analyticsFile;
};

// Reads what every part of the game needs from the data folder before anything starts (the layer collision
// table) and points the sprite and font lookups at that folder. False, with the file and the problem in
// `error`, when the folder cannot serve the game.
bool UseDataFolder(const std::string& dataRoot, std::string& error);

// Installs the systems (after UseDataFolder on the data folder chosen, which fails the install too). On
// failure (no window could open) returns false and says why in `error`; nothing half-made is left behind in
// that case other than systems that need no display.
bool InstallPlatform(Engine& engine, const PlatformOptions& options, std::string& error);

}  // namespace qv
