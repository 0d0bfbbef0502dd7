/*
 * Frees a body on a matching entry and gives it a horizontal velocity.
 */
#include "game/objects/xe_map9.h"

#include "engine/object.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"

namespace qv {

void XeMap9::OnTriggerEnter(Collider& other) {
    if (other.object().tag() != TRIGGER_TAG || !xe) return;
    auto* body = xe->GetComponent<Rigidbody>();
    if (!body) return;
    body->SetBodyType(RigidbodyType::Dynamic);
    // Replaces the velocity instead of adding to it, so a repeated entry resets the speed and
    // cancels any vertical motion.
    body->SetVelocity({speed, 0.0f});
}

}  // namespace qv
