#include "engine/audio/audio_source.h"
#include "engine/component_registry.h"

namespace qv {

// Every component type the engine provides, in one list.
void RegisterEngineComponents(ComponentRegistry& registry) {
    registry.Add<AudioSource>("AudioSource");
}

}  // namespace qv
