/*
 * Pushes the linked body along x at each enabling, if there is one.
 */
#include "game/objects/stone_saw_script.h"

namespace qv {

void StoneSawScript::OnEnabled() {
    if (rb) rb->AddForce({speedStone, 0.0f}, ForceMode::Force);
}

}  // namespace qv
