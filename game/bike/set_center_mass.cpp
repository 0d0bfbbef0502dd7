/*
 * Reads the marker's local position once at start; moving the marker later does not shift the
 * mass.
 */
#include "game/bike/set_center_mass.h"

#include "engine/object.h"
#include "engine/physics/rigidbody.h"

namespace qv {

void SetCenterMass::OnStarted() {
    auto* body = object().GetComponent<Rigidbody>();
    if (!body || !centerMass) return;
    body->SetCenterOfMass(centerMass->local().position.xy());
}

}  // namespace qv
