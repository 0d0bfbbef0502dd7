#include "game/objects/broken_wood.h"

#include "engine/object.h"
#include "engine/physics/collider.h"
#include "engine/scene.h"

namespace qv {

void BrokenWood::OnTriggerEnter(Collider& other) {
    if (other.object().tag() != TRIGGER_TAG) return;
    // One wait per piece: the first to end removes the plank and the rest end with it.
    for (auto& piece : listRigidbody) {
        if (piece) piece->SetBodyType(RigidbodyType::Dynamic);
        StartRoutine(DesTroyWood());
    }
}

Routine BrokenWood::DesTroyWood() {
    co_await WaitSeconds{timeDestroyWood};
    scene().Destroy(object());
}

}  // namespace qv
