/*
 * Declares the one call that registers the game's component types.
 */
#pragma once

#include "engine/component_registry.h"

namespace qv {
void RegisterGameComponents(ComponentRegistry& registry);
}
