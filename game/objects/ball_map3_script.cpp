/*
 * Makes the rope's body Dynamic when a Motor collider enters; an unset rope is skipped.
 */
#include "game/objects/ball_map3_script.h"

#include "engine/object.h"
#include "engine/physics/collider.h"

namespace qv {

void BallMap3Script::OnTriggerEnter(Collider& other) {
    if (other.object().tag() == TRIGGER_TAG && rope) rope->SetBodyType(RigidbodyType::Dynamic);
}

}  // namespace qv
