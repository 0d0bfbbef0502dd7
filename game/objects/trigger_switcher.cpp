/*
 * Holds the switching that derived triggers share: they test an entrant with Counts and start
 * SwitchAfter, which ends in Active.
 */
#include "game/objects/trigger_switcher.h"

#include "engine/object.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"

namespace qv {

void TriggerSwitcher::Active(bool isActive) {
    for (auto& body : rigidbodys)
        if (body) body->SetSimulated(isActive);
    for (auto& component : activeComponents)
        if (component) component->SetEnabled(isActive);
    for (auto& collider : collider2Ds)
        if (collider) collider->SetEnabled(isActive);
    for (auto& piece : objects)
        if (piece) piece->SetActive(isActive);
}

bool TriggerSwitcher::Counts(const Collider& other, const std::string& tag) {
    return other.object().tag() == tag;
}

Routine TriggerSwitcher::SwitchAfter(float seconds, bool state) {
    co_await WaitSeconds{seconds};
    // The lists are read only now, after the wait, so a piece that went away in the meantime is
    // skipped rather than touched.
    Active(state);
}

}  // namespace qv
