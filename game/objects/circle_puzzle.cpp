/*
 * Looks up the object's rigid body once at creation; a tagged entry then makes it dynamic.
 */
#include "game/objects/circle_puzzle.h"

#include "engine/object.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"

namespace qv {

void CirclePuzzle::OnCreated() {
    rb = object().GetComponent<Rigidbody>();
}

void CirclePuzzle::OnTriggerEnter(Collider& other) {
    // Without a body, or with one already dynamic, an entry changes nothing.
    if (!rb || rb->bodyType == RigidbodyType::Dynamic) return;
    if (other.object().tag() == TRIGGER_TAG) rb->SetBodyType(RigidbodyType::Dynamic);
}

}  // namespace qv
