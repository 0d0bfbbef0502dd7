#include "game/game_components.h"

namespace qv {

// Every component type of the game, in one list.
void RegisterGameComponents(ComponentRegistry& registry) {
    (void)registry;
}

}  // namespace qv
