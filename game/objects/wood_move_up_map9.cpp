/*
 * Frees a body and pushes it up on a matching entry; without the object or its body nothing
 * happens.
 */
#include "game/objects/wood_move_up_map9.h"

#include "engine/object.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"

namespace qv {

void WoodMoveUpMap9::OnTriggerEnter(Collider& other) {
    if (other.object().tag() != TRIGGER_TAG || !wood) return;
    auto* body = wood->GetComponent<Rigidbody>();
    if (!body) return;
    // Must come before the push, as a force moves only a dynamic body.
    body->SetBodyType(RigidbodyType::Dynamic);
    body->AddForce({0.0f, speed}, ForceMode::Force);
}

}  // namespace qv
