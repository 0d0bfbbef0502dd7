/*
 * A matching entry disables one edge collider and starts a wait, after which startMove lets the
 * inherited FixedStep run the shuttle.
 */
#include "game/objects/object_move_and_back_script.h"

#include "engine/log.h"
#include "engine/object.h"
#include "engine/physics/edge_collider.h"

namespace qv {

void ObjectMoveAndBackScript::OnStarted() {
    FindShuttleEnds();
    coll.clear();
    // Component order decides which edge is second, and so which one drops.
    for (auto& c : object().components())
        if (auto* edge = dynamic_cast<EdgeCollider*>(c.get()); edge && !edge->isDestroyed())
            coll.push_back(edge->refAs<EdgeCollider>());
}

void ObjectMoveAndBackScript::OnTriggerEnter(Collider& other) {
    if (other.object().tag() != triggerWithWho) return;
    if (coll.size() >= 2) {
        if (EdgeCollider* edge = coll[1].Get()) edge->SetEnabled(false);
    } else {
        // Too few edges are only logged; the shuttle still starts below.
        Log::Error("ObjectMoveAndBackScript on '" + object().name() + "' has " + std::to_string(coll.size()) +
                   " edge colliders; it needs two (the second drops when it starts)");
    }
    StartRoutine(WaitAndStart(delay));
}

Routine ObjectMoveAndBackScript::WaitAndStart(float waitTime) {
    // The loop has no exit of its own, and each matching entry starts another.
    for (;;) {
        co_await WaitSeconds{waitTime};
        startMove = true;
    }
}

}  // namespace qv
