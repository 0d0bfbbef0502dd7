// One map of the real game ridden headless: the platform, the "Home" scene as the game ships it, the map
// loaded by the gameplay manager, and a rider driven by an input script, a pilot, or both. Shared by the
// `ride` command, the ride tests and the ride benchmark.
//
//   MapRide ride({.map = 2});
//   if (!ride.Start(error)) ...;
//   MapRideResult r = ride.Ride(script);              // or ride.Ride({}, MapRide::AutopilotPilot())
//
// A ride ends at the finish (stopTime), at the first crash (playerDie) or after maxSeconds of ride time. It
// never touches the player's saved state unless a profile directory is given: by default the game runs on a
// fresh temporary profile that is removed with the MapRide.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "engine/engine.h"
#include "scenarios/home_game.h"
#include "scenarios/input_script.h"

namespace qv {

class PlayerManager;
class ScriptedRide;

struct MapRideOptions {
    int map = 1;
    std::string profileDir;  // empty: a fresh temporary profile, removed afterwards
    std::string dataRoot;    // empty: the game's own data
    double maxSeconds = 300.0;
    uint64_t seed = 0x5eed5eedULL;
    // The picture's size the cameras and the interface lay out for; the frames are drawn only when asked.
    int width = 160;
    int height = 90;
    bool drawing = false;
    bool recordAudio = false;  // keep the ride's mixed sound (AudioSystem::recording)
};

struct MapRideResult {
    int map = 0;
    bool finished = false;
    float time = 0.0f;  // the ride timer: from the first driving input, less flip bonuses
    int stars = 0;
    int flips = 0;               // flips landed (the counts of the flip publishes added up)
    int flipLandings = 0;        // flip publishes
    float longestFlight = 0.0f;  // s, both wheels off the ground
    int crashes = 0;
    int checkpoints = 0;
    float distance = 0.0f;  // m the frame moved to the right
    double simSeconds = 0.0;
    double wallSeconds = 0.0;
    InputScript inputs;  // every control change, replayable
};

class MapRide {
  public:
    // Called before every frame with the ride, to press and release controls (ScriptedRide::Press).
    using Pilot = std::function<void(ScriptedRide&)>;

    explicit MapRide(MapRideOptions options);
    ~MapRide();
    MapRide(const MapRide&) = delete;
    MapRide& operator=(const MapRide&) = delete;

    // Starts the game and puts a rider on the map. False, with the reason in `error`, when the game cannot
    // start or the map does not exist.
    bool Start(std::string& error);
    // Rides until the finish, a crash or maxSeconds. The script's events and the pilot's presses both apply.
    MapRideResult Ride(const InputScript& script, const Pilot& pilot = {});

    // The autopilot as a pilot: it holds the controls a player would, from what a player sees; with `flips`
    // it also back-flips every flight long enough for a flip to count.
    static Pilot AutopilotPilot(bool flips = false);

    Engine& engine();
    PlayerManager* rider() const;

  private:
    MapRideOptions options_;
    HomeGame game_;
    bool started_ = false;
};

}  // namespace qv
