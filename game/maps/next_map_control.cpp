#include "game/maps/next_map_control.h"

#include "engine/engine.h"
#include "engine/object.h"
#include "engine/physics/collider.h"
#include "engine/scene.h"
#include "game/maps/event_manager.h"

namespace qv {

void NextMapControl::OnTriggerEnter(Collider& other) {
    if (other.object().tag() != "Player") return;
    // The manager may live in any scene of the game (the Home scene in a normal run).
    for (auto& scene : engine().scenes())
        if (EventManager* events = EventManager::Find(*scene)) {
            events->TriggerEvent(VICTORY_EVENT);
            return;
        }
}

}  // namespace qv
