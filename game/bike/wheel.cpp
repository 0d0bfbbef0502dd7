/*
 * Clears isJump on a contact report, keeping the previous contact when the report has no points.
 */
#include "game/bike/wheel.h"

namespace qv {

void Wheel::OnCollisionStay(const Collision& collision) {
    isJump = false;
    if (collision.contactCount > 0) contact = collision.GetContact(0);
}

}  // namespace qv
