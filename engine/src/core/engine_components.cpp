#include "engine/component_registry.h"

namespace qv {

// Every component type the engine provides, in one list.
void RegisterEngineComponents(ComponentRegistry& registry) {
    (void)registry;
}

}  // namespace qv
