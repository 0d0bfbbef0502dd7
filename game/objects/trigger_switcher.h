// The common part of the trigger switchers: a set of pieces wired in the editor that an entry into the
// object's trigger area switches on or off together. Which entrant counts, and when the switch happens, is
// each switcher's own business.
#pragma once

#include <string>
#include <vector>

#include "engine/component.h"
#include "engine/handle.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/reflection.h"

namespace qv {

class TriggerSwitcher : public Component {
  public:
    std::vector<Ref<Rigidbody>> rigidbodys;        // in or out of the simulation
    std::vector<Ref<Component>> activeComponents;  // enabled or disabled
    std::vector<Ref<Collider>> collider2Ds;        // enabled or disabled
    std::vector<Ref<Object>> objects;              // activated or deactivated, with everything below

    // Switches the set, in this order: bodies, components, colliders, objects. Pieces that are gone are
    // skipped.
    void Active(bool isActive);

  protected:
    // Whether the entering collider's object carries exactly this tag.
    static bool Counts(const Collider& other, const std::string& tag);

    template <class T>
    static void ReflectSwitchSet(Fields<T>& f, bool withColliders) {
        f.Field("rigidbodys", static_cast<std::vector<Ref<Rigidbody>> T::*>(&TriggerSwitcher::rigidbodys));
        f.Field("activeComponents",
                static_cast<std::vector<Ref<Component>> T::*>(&TriggerSwitcher::activeComponents));
        if (withColliders)
            f.Field("collider2Ds",
                    static_cast<std::vector<Ref<Collider>> T::*>(&TriggerSwitcher::collider2Ds));
        f.Field("objects", static_cast<std::vector<Ref<Object>> T::*>(&TriggerSwitcher::objects));
    }

    // Waits `seconds` of game time, then switches the set to `state`.
    Routine SwitchAfter(float seconds, bool state);
};

}  // namespace qv
