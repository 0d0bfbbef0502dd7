/*
 * Finds the home panel, loads the testers' template and instantiates it under that panel's object.
 * The home panel is looked up first, so a scene without one loads no template. The steps stop at
 * the first failure, and success is logged only once the panel exists.
 */
#include "game/tools/cheat_panel_install.h"

#include "engine/data/resources.h"
#include "engine/log.h"
#include "engine/object.h"
#include "engine/scene.h"
#include "game/screens/home_panel.h"

namespace qv {

namespace {
constexpr const char* CHEAT_PANEL = "UI/Cheat";
}

bool InstallCheatPanel(Scene& home) {
    HomePanel* homePanel = home.FindComponent<HomePanel>(true);
    if (!homePanel) {
        Log::Error("--cheats: the scene has no home screen to put the testers' panel on");
        return false;
    }
    DataError error;
    auto panel = Resources::Of(home.engine()).Load(CHEAT_PANEL, &error);
    if (!panel) {
        Log::Error(std::string("--cheats: the testers' panel ") + CHEAT_PANEL +
                   " did not load: " + error.problem);
        return false;
    }
    if (!panel->Instantiate(home, &homePanel->object())) return false;
    Log::Info("--cheats: the testers' panel is on the home screen");
    return true;
}

}  // namespace qv
