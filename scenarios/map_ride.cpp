#include "scenarios/map_ride.h"

#include <algorithm>
#include <chrono>

#include "engine/data/resources.h"
#include "game/bike/player_manager.h"
#include "game/core/gameplay_manager.h"
#include "game/pilot/autopilot.h"
#include "scenarios/ride_timer.h"
#include "scenarios/scripted_ride.h"

namespace qv {
namespace {

// Ride seconds stand still while game time is frozen (a pause, a countdown); frames of real time beyond the
// limit end such a ride anyway.
constexpr double FROZEN_GRACE_SECONDS = 60.0;

HomeGameOptions GameOptions(const MapRideOptions& options) {
    HomeGameOptions game;
    game.profileDir = options.profileDir;
    game.dataRoot = options.dataRoot;
    game.seed = options.seed;
    game.width = options.width;
    game.height = options.height;
    game.drawing = options.drawing;
    game.recordAudio = options.recordAudio;
    return game;
}

}  // namespace

MapRide::MapRide(MapRideOptions options) : options_(std::move(options)), game_(GameOptions(options_)) {}

MapRide::~MapRide() = default;

Engine& MapRide::engine() {
    return game_.engine();
}

PlayerManager* MapRide::rider() const {
    GameplayManager* gameplay = started_ ? GameplayManager::Instance() : nullptr;
    return gameplay ? dynamic_cast<PlayerManager*>(gameplay->player.Get()) : nullptr;
}

bool MapRide::Start(std::string& error) {
    if (started_) return true;
    // The game starts as it always does: the loading cover comes and goes, and a new player lands in map 1.
    if (!game_.Start(error)) return false;

    Resources& resources = Resources::Of(game_.engine());
    const std::string mapPath = "Map/Map " + std::to_string(options_.map);
    if (options_.map < 1 || options_.map > GameplayManager::MAX_MAP || !resources.Load(mapPath)) {
        error = "there is no map " + std::to_string(options_.map) + " (no usable " + resources.dataRoot() +
                "/" + mapPath + ".json)";
        return false;
    }

    GameplayManager* gameplay = GameplayManager::Instance();
    if (!gameplay) {
        error = "the Home scene has no GameplayManager";
        return false;
    }
    // Any other map is picked the way a replay from the map list does it.
    if (!gameplay->map() || gameplay->IsPlayingMap() != options_.map) {
        if (gameplay->map()) {
            gameplay->DestroyMap();
            game_.engine().RunFrames(1);  // the old map and rider are gone before the new ones arrive
        }
        gameplay->LoadMapAt(options_.map);
    }
    started_ = true;
    if (!gameplay->map() || !rider()) {
        started_ = false;
        error = "map " + std::to_string(options_.map) + " did not start (see the log)";
        return false;
    }
    return true;
}

MapRideResult MapRide::Ride(const InputScript& script, const Pilot& pilot) {
    MapRideResult result;
    result.map = options_.map;
    PlayerManager* player = rider();
    if (!started_ || !player) return result;

    Engine& engine = game_.engine();
    const auto wallStart = std::chrono::steady_clock::now();
    RideTimer timer;
    ScriptedRide ride(engine, *player, script);
    const double rate = engine.time().targetFrameRate;
    const long maxFrames = static_cast<long>((options_.maxSeconds + FROZEN_GRACE_SECONDS) * rate);
    for (long frame = 0; frame < maxFrames && ride.rideSeconds() < options_.maxSeconds - 1e-6; ++frame) {
        if (pilot) pilot(ride);
        ride.Frame();
        timer.AfterFrame(engine.time().deltaTime);
        if (timer.stopped() || ride.stats().crashes > 0) break;
    }

    const RideStats& stats = ride.stats();
    result.finished = timer.stopped();
    result.time = timer.seconds();
    result.stars = std::max(0, timer.stars());
    result.flips = stats.flips;
    result.flipLandings = stats.flipPublishes;
    result.longestFlight = stats.longestFlight;
    result.crashes = stats.crashes;
    if (GameplayManager* gameplay = GameplayManager::Instance())
        result.checkpoints = gameplay->GetCheckPointIndex();
    result.distance = stats.distance;
    result.simSeconds = stats.simSeconds;
    result.inputs = ride.recorded();
    result.wallSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count();
    return result;
}

MapRide::Pilot MapRide::AutopilotPilot(bool flips) {
    auto autopilot = std::make_shared<Autopilot>();
    autopilot->flips = flips;
    return [autopilot](ScriptedRide& ride) {
        const AutopilotControls want =
            autopilot->Decide(ride.rider(), static_cast<float>(ride.engine().time().deltaTime));
        auto hold = [&](RideAction action, bool on) {
            if (ride.held(action) != on) ride.Press(action, on);
        };
        // Releases first, so that a lean that changes side never falls back to the old one in between.
        hold(RideAction::LeanBack, want.lean > 0 && ride.held(RideAction::LeanBack));
        hold(RideAction::LeanForward, want.lean < 0 && ride.held(RideAction::LeanForward));
        hold(RideAction::Gas, want.gas);
        hold(RideAction::Brake, want.brake);
        hold(RideAction::LeanBack, want.lean > 0);
        hold(RideAction::LeanForward, want.lean < 0);
    };
}

}  // namespace qv
