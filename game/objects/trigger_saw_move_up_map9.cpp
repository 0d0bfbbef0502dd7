/*
 * Takes a saw's body out of the simulation at creation, then on a matching entry puts it back and
 * pushes it once.
 */
#include "game/objects/trigger_saw_move_up_map9.h"

#include "engine/object.h"
#include "engine/physics/box_collider.h"

namespace qv {

void TriggerSawMoveUpMap9::OnCreated() {
    if (SawMap9) SawMap9->SetSimulated(false);
    col = object().GetComponent<BoxCollider>();
}

void TriggerSawMoveUpMap9::OnTriggerEnter(Collider& other) {
    if (other.object().tag() != TRIGGER_TAG || !SawMap9) return;
    SawMap9->SetSimulated(true);
    Vec2 from = NTN ? NTN->position().xy() : SawMap9->object().position().xy();
    // With NTN at (0, 0), the saw at (3, 4) and speedSaw 100, the direction is (0.6, 0.8) and the
    // force (60, 80).
    Vec2 dir = (SawMap9->object().position().xy() - from).Normalized();
    SawMap9->AddForce(dir * speedSaw, ForceMode::Force);
    if (col) col->SetEnabled(false);
}

}  // namespace qv
