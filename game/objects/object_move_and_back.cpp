/*
 * The body only ever chases the marker; the shuttling comes from moving the marker. When the body
 * arrives, a timed routine puts the marker at the other of two remembered ends, and the next steps
 * follow it there.
 */
#include "game/objects/object_move_and_back.h"

#include "engine/log.h"
#include "engine/object.h"
#include "engine/physics/rigidbody.h"
#include "engine/time.h"
#include "game/objects/platform_motion.h"

namespace qv {

void ObjectMoveAndBack::OnEnabled() {
    startMove = true;
}

void ObjectMoveAndBack::OnStarted() {
    FindShuttleEnds();
}

// Must run before the steps compare positions, and while the marker still stands at the far end,
// because both ends are recorded from where the two objects are now.
void ObjectMoveAndBack::FindShuttleEnds() {
    if (auto* body = object().GetComponent<Rigidbody>()) rb = body->refAs<Rigidbody>();
    oldPos = object().position();
    if (Object* marker = moveToThis.Get()) newPos = marker->position();
}

const char* ObjectMoveAndBack::typeLabel() const {
    return typeName().empty() ? "ObjectMoveAndBack" : typeName().c_str();
}

void ObjectMoveAndBack::FixedStep() {
    if (!startMove) return;
    Object* marker = moveToThis.Get();
    Rigidbody* body = rb.Get();
    if (!marker || !body) {
        if (!warned_)
            Log::Error(std::string(typeLabel()) + " on '" + object().name() + "' needs " +
                       (marker ? "a Rigidbody on its object" : "a moveToThis marker") +
                       "; it stays where it is");
        warned_ = true;
        return;
    }
    // One reading of the marker serves the move and the arrival tests, so they agree within the
    // step.
    const Vec3 target = marker->position();
    const Vec3 next = MoveTowards(object().position(), target, speed * time().fixedDeltaTime);
    body->MovePosition(next.xy());
    // Every step spent at an end starts the same routine again; they all put the marker in the same place,
    // so only the first one counts.
    if (SamePlace(next, target) && SamePlace(target, oldPos))
        StartRoutine(BackToOldPos(timeBackToOldPosition));
    // With oldPos at x = 0 and newPos at x = 4, arriving at 4 sends the marker to 0 after the
    // pause; arriving at 0 takes the branch above and sends it to 4.
    if (SamePlace(next, target) && SamePlace(target, newPos))
        StartRoutine(BackToNewPos(timeBackToOldPosition));
}

Routine ObjectMoveAndBack::BackToOldPos(float waitTime) {
    co_await WaitSeconds{waitTime};
    // The name tells where the platform waits, not where the marker goes: from oldPos it is sent
    // to newPos.
    if (Object* marker = moveToThis.Get()) marker->SetPosition(newPos);
}

Routine ObjectMoveAndBack::BackToNewPos(float waitTime) {
    co_await WaitSeconds{waitTime};
    if (Object* marker = moveToThis.Get()) marker->SetPosition(oldPos);
}

}  // namespace qv
