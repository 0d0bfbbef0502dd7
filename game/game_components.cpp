#include "game/game_components.h"

#include "game/core/black_panel.h"
#include "game/core/loading_panel.h"
#include "game/core/physic_setting.h"

namespace qv {

// Every component type of the game, in one list.
void RegisterGameComponents(ComponentRegistry& registry) {
    // core
    registry.Add<LoadingPanel>("LoadingPanel");
    registry.Add<BlackPanel>("BlackPanel");
    registry.Add<PhysicSetting>("PhysicSetting");
}

}  // namespace qv
