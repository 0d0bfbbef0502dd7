/*
 * A tagged entry starts a routine that waits, wakes the ball and pushes it away from the barrel.
 */
#include "game/objects/canon.h"

#include "engine/object.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"
#include "game/core/rx_manager.h"

namespace qv {

void Canon::OnTriggerEnter(Collider& other) {
    if (other.object().tag() == TRIGGER_TAG) StartRoutine(Fire());
}

Routine Canon::Fire() {
    co_await WaitSeconds{delay};
    // Checked after the wait: if the ball is unset by then, there is no shot and no shake.
    if (!bulletX) co_return;
    bulletX->SetActive(true);
    auto* body = bulletX->GetComponent<Rigidbody>();
    if (!body) co_return;
    body->SetBodyType(RigidbodyType::Dynamic);
    Vec2 ball = bulletX->position().xy();
    Vec2 barrel = canon ? canon->position().xy() : ball;
    // With the barrel at (0, 0), the ball at (3, 4) and a speed of 10, the force is (6, 8).
    body->AddForce((ball - barrel).Normalized() * speed, ForceMode::Force);
    RxManager::ShakeCamera.Publish(true);
}

}  // namespace qv
