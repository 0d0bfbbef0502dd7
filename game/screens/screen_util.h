// Small pieces every screen uses: moving the mix to a screen's snapshot, showing or hiding a widget that may
// be missing from a layout, and the ride's two-decimal number format.
#pragma once

#include <string>

#include "engine/handle.h"

namespace qv {

class Engine;
class Object;
class Component;

namespace screen {

// Moves the mixer to `snapshot` over `seconds`; nothing when the game runs without sound or the mixer has no
// such snapshot.
void TransitionMix(Engine& engine, const std::string& snapshot, float seconds);

// Activates or deactivates an object a layout may have left unset.
void SetShown(Object* object, bool shown);
void SetShown(const Ref<Object>& object, bool shown);
// The object of a component a layout may have left unset.
void SetShown(Component* component, bool shown);
template <class T>
void SetShown(const Ref<T>& component, bool shown) {
    SetShown(static_cast<Component*>(component.Get()), shown);
}
bool IsShown(const Object* object);

// "12.34": fixed point with two digits after the decimal separator, whatever the locale.
std::string FormatF2(float value);

}  // namespace screen
}  // namespace qv
