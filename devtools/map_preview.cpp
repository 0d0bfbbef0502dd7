// Draws one frame of a map without a rider: map_preview MAP X Y FILE.png — the camera at (X, Y) with the
// map's background, segments up to the one holding X built. For checking art and ground by eye.
#include <cstdio>
#include <cstdlib>
#include <string>

#include "engine/component_registry.h"
#include "engine/data/resources.h"
#include "engine/engine.h"
#include "engine/log.h"
#include "engine/object.h"
#include "engine/render/camera.h"
#include "engine/render/display.h"
#include "game/game_components.h"
#include "game/maps/back_ground_manager.h"
#include "game/maps/map_manager.h"

int main(int argc, char** argv) {
    if (argc != 5) {
        std::fprintf(stderr, "usage: map_preview MAP X Y FILE.png\n");
        return 2;
    }
    const int mapNumber = std::atoi(argv[1]);
    const float x = std::strtof(argv[2], nullptr);
    const float y = std::strtof(argv[3], nullptr);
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
    for (int k = 1; k < 8; ++k) map->LoadCheckPointIndex(k);
    if (auto* backgrounds = qv::BackGroundManager::Instance()) backgrounds->LoadBackGround(map->backGroundId);
    engine.RunFrames(3);
    if (!shown.SaveScreenshot(argv[4], error)) {
        std::fprintf(stderr, "map_preview: %s\n", error.c_str());
        return 1;
    }
    return 0;
}
