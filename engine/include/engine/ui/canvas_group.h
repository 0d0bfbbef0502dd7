// Settings for a whole subtree: its opacity (a screen fading in or out), whether its buttons take presses,
// and whether it catches pointers at all. Nested groups multiply their alpha and combine their flags.
#pragma once

#include "engine/component.h"
#include "engine/reflection.h"

namespace qv {

class CanvasGroup : public Component {
  public:
    float alpha = 1.0f;          // 0..1
    bool interactable = true;    // false: buttons below ignore presses (they still catch them)
    bool blocksRaycasts = true;  // false: pointers pass through the subtree to what lies below
    bool ignoreParentGroups = false;

    template <class F>
    static void Reflect(F& f) {
        f.Field("alpha", &CanvasGroup::alpha);
        f.Field("interactable", &CanvasGroup::interactable);
        f.Field("blocksRaycasts", &CanvasGroup::blocksRaycasts);
        f.Field("ignoreParentGroups", &CanvasGroup::ignoreParentGroups);
    }
};

}  // namespace qv
