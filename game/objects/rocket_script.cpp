/*
 * Adds `speed` as torque to the Rigidbody on the entering collider's own object; a tagged object
 * without one gets only the log line.
 */
#include "game/objects/rocket_script.h"

#include "engine/log.h"
#include "engine/object.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"

namespace qv {

void RocketScript::OnTriggerEnter(Collider& other) {
    if (other.object().tag() != TRIGGER_TAG) return;
    Log::Info("add luc");
    if (auto* wheel = other.object().GetComponent<Rigidbody>()) wheel->AddTorque(speed, ForceMode::Force);
}

}  // namespace qv
