// Pictures of a map, for checking art and ground by eye.
//
//   map_preview MAP X Y FILE.png
//       one frame without a rider: the camera at (X, Y) with the map's background, segments up to the one
//       holding X built
//   map_preview --ride SECONDS [--size WxH] [--data DIR] MAP FILE.png
//       the real game on a fresh profile, map MAP ridden by the autopilot for SECONDS of ride time; the last
//       frame as the player sees it (the rider, the camera that follows it, the parallax it has scrolled)
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "engine/component_registry.h"
#include "engine/data/resources.h"
#include "engine/engine.h"
#include "engine/log.h"
#include "engine/object.h"
#include "engine/platform_setup.h"
#include "engine/render/camera.h"
#include "engine/render/display.h"
#include "engine/scene.h"
#include "game/bike/player_manager.h"
#include "game/core/gameplay_manager.h"
#include "game/core/loading_panel.h"
#include "game/game_components.h"
#include "game/maps/back_ground_manager.h"
#include "game/maps/map_manager.h"
#include "scenarios/game_managers.h"
#include "scenarios/map_ride.h"
#include "scenarios/scripted_ride.h"

namespace {

// Returns 2 so callers can write `return Usage();`, keeping bad arguments distinct from the 1 that
// a failed picture gives.
int Usage() {
    std::fprintf(stderr,
                 "usage: map_preview MAP X Y FILE.png\n"
                 "       map_preview --ride SECONDS [--size WxH] [--data DIR] MAP FILE.png\n");
    return 2;
}

// Builds a bare scene by hand, without the platform setup or profile that Ride uses: a headless
// display, one camera that stays at (x, y), and the map prefab. Returns 0 once the file is
// written, 1 on failure.
int Still(int mapNumber, float x, float y, const char* file) {
    qv::RegisterEngineComponents(qv::ComponentRegistry::Global());
    qv::RegisterGameComponents(qv::ComponentRegistry::Global());
    qv::Engine engine;
    qv::DisplayOptions options;
    options.headless = true;
    std::string error;
    auto display = qv::Display::Open(options, error);
    if (!display) {
        std::fprintf(stderr, "map_preview: %s\n", error.c_str());
        return 1;
    }
    display->SetKeepFrames(true);
    // Taken before the move on the next line empties `display`; the screenshot at the end still
    // needs the object.
    qv::Display& shown = *display;
    qv::Display::Install(engine, std::move(display));
    qv::Scene& home = engine.CreateScene("Home", true);
    qv::Object* cameraObject = home.CreateObject("Main Camera");
    cameraObject->AddComponent<qv::Camera>();
    cameraObject->SetPosition({x, y, 0});

    auto root = qv::Resources::Of(engine).Load("Map/Map " + std::to_string(mapNumber));
    if (!root) return 1;
    auto* map = root->Instantiate(home)->GetComponent<qv::MapManager>();
    map->setStartMap(mapNumber);
    // Requests indices 1 to 7 in order, before any frame has run.
    for (int k = 1; k < 8; ++k) map->LoadCheckPointIndex(k);
    // Comes after the map is instantiated because the background id is read from it. Without a
    // background manager the picture is still taken.
    if (auto* backgrounds = qv::BackGroundManager::Instance()) backgrounds->LoadBackGround(map->backGroundId);
    engine.RunFrames(3);
    if (!shown.SaveScreenshot(file, error)) {
        std::fprintf(stderr, "map_preview: %s\n", error.c_str());
        return 1;
    }
    return 0;
}

// Once the profile directory exists, no path returns early: failures leave `status` at 1 and fall
// through to the shared cleanup at the end.
int Ride(int mapNumber, double seconds, int width, int height, const std::string& data, const char* file) {
    qv::RegisterEngineComponents(qv::ComponentRegistry::Global());
    qv::RegisterGameComponents(qv::ComponentRegistry::Global());
    // The managers are reached through static Instance() calls, so they are reset both before this
    // engine exists and after it is gone.
    qv::ResetGameManagers();
    std::string profile = (std::filesystem::temp_directory_path() / "quorvane-preview-XXXXXX").string();
    // mkdtemp replaces the X's in place, so from here on `profile` names the directory actually
    // created.
    if (!::mkdtemp(profile.data())) {
        std::fprintf(stderr, "map_preview: cannot make a temporary profile\n");
        return 1;
    }
    int status = 1;
    {
        // The enclosing block destroys the engine before the managers are reset and its profile
        // directory is deleted.
        qv::Engine engine;
        qv::PlatformOptions platform;
        platform.display.headless = true;
        platform.display.width = width;
        platform.display.height = height;
        platform.dataRoot = data;
        platform.profileDir = profile;
        platform.silent = true;
        std::string error;
        qv::Display* shown = nullptr;
        // `shown` stays null if the installation fails, and the test below then skips loading the
        // scene.
        if (qv::InstallPlatform(engine, platform, error)) shown = engine.GetSystem<qv::Display>();
        qv::Scene& home = engine.CreateScene("Home", true);
        if (!shown || !qv::Resources::Of(engine).LoadSceneDocument(home, "Scenes/Home", nullptr)) {
            std::fprintf(stderr, "map_preview: the game did not start: %s\n", error.c_str());
        } else {
            shown->SetKeepFrames(true);
            // As the game starts: the loading cover comes and goes and a new player lands in map 1; another
            // map is then picked as a replay from the map list does it.
            for (int frame = 0; frame < 800; ++frame) {
                // Runs a frame before looking at the cover, and gives up waiting after 800 frames
                // without treating that as an error.
                engine.RunFrames(1);
                qv::LoadingPanel* cover = home.FindComponent<qv::LoadingPanel>(true);
                if (!cover || (!cover->shown() && !cover->hasAction())) break;
            }
            qv::GameplayManager* gameplay = qv::GameplayManager::Instance();
            // With map 1 already running, asking for 1 keeps it, while asking for 3 destroys it
            // and loads 3.
            if (gameplay && (!gameplay->map() || gameplay->IsPlayingMap() != mapNumber)) {
                if (gameplay->map()) {
                    gameplay->DestroyMap();
                    // Puts a frame between the teardown and the load so they don't share one.
                    engine.RunFrames(1);
                }
                gameplay->LoadMapAt(mapNumber);
            }
            // Null covers a missing manager, a missing player and a player of another type alike.
            auto* rider = gameplay ? dynamic_cast<qv::PlayerManager*>(gameplay->player.Get()) : nullptr;
            if (!rider) {
                std::fprintf(stderr, "map_preview: map %d did not start (see the log)\n", mapNumber);
            } else {
                qv::ScriptedRide ride(engine, *rider, {});
                const qv::MapRide::Pilot pilot = qv::MapRide::AutopilotPilot();
                // Caps the loop in case ride time stops advancing: 10 seconds at a target of 60
                // frames per second allows 2400 frames. Reaching the cap still saves the last
                // frame.
                const long maxFrames = static_cast<long>((seconds + 30.0) * engine.time().targetFrameRate);
                for (long frame = 0; frame < maxFrames && ride.rideSeconds() < seconds; ++frame) {
                    pilot(ride);
                    ride.Frame();
                }
                status = shown->SaveScreenshot(file, error) ? 0 : 1;
                if (status != 0) std::fprintf(stderr, "map_preview: %s\n", error.c_str());
            }
        }
        // Sent after failures too, while the engine is still alive.
        engine.SendApplicationQuit();
    }
    qv::ResetGameManagers();
    std::error_code ignored;
    // The error_code overload keeps a failed removal from throwing or changing the result.
    std::filesystem::remove_all(profile, ignored);
    return status;
}

}  // namespace

int main(int argc, char** argv) {
    // The prefix test is needed because `--ride 5 3 out.png` also makes argc 5.
    if (argc == 5 && std::string(argv[1]).rfind("--", 0) != 0)
        return Still(std::atoi(argv[1]), std::strtof(argv[2], nullptr), std::strtof(argv[3], nullptr),
                     argv[4]);
    // Stays negative when --ride is absent, which the check after the loop refuses along with zero
    // or unreadable numbers.
    double seconds = -1;
    int width = 1280, height = 720;
    std::string data;
    int i = 1;
    // Takes options in pairs and stops at the first other word, so they must precede MAP. For
    // `--ride 20 --size 640x360 3 out.png`, i stops at 5 of 7, leaving exactly two.
    for (; i + 1 < argc; i += 2) {
        const std::string a = argv[i];
        if (a == "--ride") {
            seconds = std::strtod(argv[i + 1], nullptr);
        } else if (a == "--size") {
            if (std::sscanf(argv[i + 1], "%dx%d", &width, &height) != 2 || width <= 0 || height <= 0)
                return Usage();
        } else if (a == "--data") {
            data = argv[i + 1];
        } else {
            break;
        }
    }
    if (seconds <= 0 || argc - i != 2) return Usage();
    return Ride(std::atoi(argv[i]), seconds, width, height, data, argv[i + 1]);
}
