#include "scenarios/map_ride.h"

#include <unistd.h>

#include <chrono>
#include <cstdlib>

#include "game/pilot/autopilot.h"
#include "engine/component_registry.h"
#include "engine/data/resources.h"
#include "engine/log.h"
#include "engine/physics/rigidbody.h"
#include "engine/platform_setup.h"
#include "engine/render/render_system.h"
#include "engine/scene.h"
#include "game/bike/player_manager.h"
#include "game/core/gameplay_manager.h"
#include "game/core/loading_panel.h"
#include "game/core/physic_setting.h"
#include "game/core/ui_manager.h"
#include "game/game_components.h"
#include "game/maps/back_ground_manager.h"
#include "game/objects/smart_pool.h"
#include "game/services/ads_manager.h"
#include "game/services/analytics_manager.h"
#include "game/skins/shop_manager.h"
#include "scenarios/game_managers.h"
#include "scenarios/ride_timer.h"
#include "scenarios/scripted_ride.h"

namespace qv {
namespace {

constexpr const char* HOME_SCENE = "Scenes/Home";
// The size the cameras are told (nothing is drawn).
constexpr int FRAME_WIDTH = 160;
constexpr int FRAME_HEIGHT = 90;
// The start-up (loading cover, first map) takes well under a second; more than this means it is stuck.
constexpr double START_UP_SECONDS = 20.0;
// Ride seconds stand still while game time is frozen (a pause, a countdown); frames of real time beyond the
// limit end such a ride anyway.
constexpr double FROZEN_GRACE_SECONDS = 60.0;

}  // namespace

MapRide::MapRide(MapRideOptions options) : options_(std::move(options)) {}

MapRide::~MapRide() {
    if (engine_) engine_->SendApplicationQuit();
    engine_.reset();
    ResetManagers();
    if (!tempProfile_.empty()) {
        std::error_code ignored;
        std::filesystem::remove_all(tempProfile_, ignored);
    }
}

void MapRide::ResetManagers() {
    // Each ride is a fresh run of the game: its managers live and die with its engine.
    ResetGameManagers();
}

PlayerManager* MapRide::rider() const {
    GameplayManager* gameplay = engine_ ? GameplayManager::Instance() : nullptr;
    return gameplay ? dynamic_cast<PlayerManager*>(gameplay->player.Get()) : nullptr;
}

bool MapRide::Start(std::string& error) {
    if (started_) return true;
    RegisterEngineComponents(ComponentRegistry::Global());
    RegisterGameComponents(ComponentRegistry::Global());
    ResetManagers();

    std::string profile = options_.profileDir;
    if (profile.empty()) {
        std::string pattern = (std::filesystem::temp_directory_path() / "quorvane-ride-XXXXXX").string();
        if (!::mkdtemp(pattern.data())) {
            error =
                "cannot make a temporary profile under " + std::filesystem::temp_directory_path().string();
            return false;
        }
        tempProfile_ = pattern;
        profile = pattern;
    }

    engine_ = std::make_unique<Engine>(options_.seed);
    PlatformOptions platform;
    platform.display.headless = true;
    platform.display.width = FRAME_WIDTH;
    platform.display.height = FRAME_HEIGHT;
    platform.dataRoot = options_.dataRoot;
    platform.profileDir = profile;
    platform.silent = true;
    if (!InstallPlatform(*engine_, platform, error)) return false;
    // Nobody looks at a ride's frames: it costs physics and game logic, not pixels.
    if (RenderSystem* render = engine_->GetSystem<RenderSystem>()) render->drawing = false;

    Resources& resources = Resources::Of(*engine_);
    const std::string mapPath = "Map/Map " + std::to_string(options_.map);
    if (options_.map < 1 || options_.map > GameplayManager::MAX_MAP || !resources.Load(mapPath)) {
        error = "there is no map " + std::to_string(options_.map) + " (no usable " + resources.dataRoot() +
                "/" + mapPath + ".json)";
        return false;
    }

    Scene& home = engine_->CreateScene("Home", true);
    if (!resources.LoadSceneDocument(home, HOME_SCENE, nullptr)) {
        error = std::string("the ") + HOME_SCENE + " scene did not load (see the log)";
        return false;
    }

    // The game starts as it always does: the loading cover comes and goes, and a new player lands in map 1.
    const int startFrames = static_cast<int>(START_UP_SECONDS * engine_->time().targetFrameRate);
    for (int frame = 0; frame < startFrames; ++frame) {
        engine_->RunFrames(1);
        LoadingPanel* cover = home.FindComponent<LoadingPanel>(true);
        if (!cover || (!cover->shown() && !cover->hasAction())) break;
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
            engine_->RunFrames(1);  // the old map and rider are gone before the new ones arrive
        }
        gameplay->LoadMapAt(options_.map);
    }
    if (!gameplay->map() || !rider()) {
        error = "map " + std::to_string(options_.map) + " did not start (see the log)";
        return false;
    }
    started_ = true;
    return true;
}

MapRideResult MapRide::Ride(const InputScript& script, const Pilot& pilot) {
    MapRideResult result;
    result.map = options_.map;
    PlayerManager* player = rider();
    if (!started_ || !player) return result;

    const auto wallStart = std::chrono::steady_clock::now();
    RideTimer timer;
    ScriptedRide ride(*engine_, *player, script);
    const double rate = engine_->time().targetFrameRate;
    const long maxFrames = static_cast<long>((options_.maxSeconds + FROZEN_GRACE_SECONDS) * rate);
    for (long frame = 0; frame < maxFrames && ride.rideSeconds() < options_.maxSeconds - 1e-6; ++frame) {
        if (pilot) pilot(ride);
        ride.Frame();
        timer.AfterFrame(engine_->time().deltaTime);
        if (timer.stopped() || ride.stats().crashes > 0) break;
    }

    const RideStats& stats = ride.stats();
    result.finished = timer.stopped();
    result.time = timer.seconds();
    result.stars = std::max(0, timer.stars());
    result.flips = stats.flips;
    result.flipLandings = stats.flipPublishes;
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
        const AutopilotControls want = autopilot->Decide(ride.rider());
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
