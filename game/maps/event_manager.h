// Named events without arguments ("Victory"), for content that wants to announce something without knowing
// who listens. The one instance is looked up in the scene; with none there, raising an event does nothing.
#pragma once

#include <map>
#include <string>

#include "engine/component.h"
#include "engine/reflection.h"
#include "game/core/disposable.h"
#include "game/core/subject.h"

namespace qv {

class Scene;

class EventManager : public Component {
  public:
    static void Reflect(Fields<EventManager>&) {}

    // The event manager of the scene, or nullptr.
    static EventManager* Find(const Scene& scene);

    // Listens to an event by name; dispose the handle to stop.
    template <class F>
    Disposable StartListening(const std::string& eventName, F&& listener) {
        return events_[eventName].Subscribe(std::forward<F>(listener));
    }
    // Calls every listener of the event, in the order they started listening.
    void TriggerEvent(const std::string& eventName);
    size_t listenerCount(const std::string& eventName) const;

  private:
    std::map<std::string, Subject<bool>> events_;
};

}  // namespace qv
