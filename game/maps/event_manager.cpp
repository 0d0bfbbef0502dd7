/*
 * Publishes true to the subject kept under a name; StartListening creates those subjects on first
 * use.
 */
#include "game/maps/event_manager.h"

#include "engine/scene.h"

namespace qv {

EventManager* EventManager::Find(const Scene& scene) {
    return scene.FindComponent<EventManager>();
}

void EventManager::TriggerEvent(const std::string& eventName) {
    // With find instead of operator[], raising an unknown name adds no empty entry.
    auto it = events_.find(eventName);
    if (it != events_.end()) it->second.Publish(true);
}

size_t EventManager::listenerCount(const std::string& eventName) const {
    auto it = events_.find(eventName);
    return it == events_.end() ? 0 : it->second.subscriberCount();
}

}  // namespace qv
