#include "game/objects/trigger_and_disable.h"

#include "engine/object.h"
#include "engine/physics/box_collider.h"
#include "engine/render/shape_renderer.h"
#include "engine/render/sprite_renderer.h"

namespace qv {

void TriggerAndDisable::OnStarted() {
    std::vector<WorldRenderer*> found;
    object().GetComponentsInChildren(found);
    rend.clear();
    // Particles and strips keep their own colours; only the piece's art fades.
    for (WorldRenderer* r : found)
        if (dynamic_cast<SpriteRenderer*>(r) || dynamic_cast<ShapeRenderer*>(r))
            rend.push_back(r->refAs<WorldRenderer>());
}

void TriggerAndDisable::OnTriggerEnter(Collider& other) {
    if (other.object().tag() != TriggerWithWho) return;
    // The trigger area goes first, so that the rest of the bike entering does not start the fade again.
    if (auto* area = object().GetComponent<BoxCollider>()) area->SetEnabled(false);
    StartRoutine(WaitAndDisabele(0.0f));
}

Routine TriggerAndDisable::WaitAndDisabele(float waitTime) {
    co_await WaitSeconds{waitTime};
    StartRoutine(FadeOut());
    co_await WaitSeconds{timeToDisable};
    object().SetActive(false);
}

Routine TriggerAndDisable::FadeOut() {
    // The opacity steps down in single precision, so the last pass lands a hair below zero: 21 passes.
    float a = 1.0f;
    while (a >= -FADE_STEP) {
        for (auto& r : rend) {
            if (r) r->color = r->color.WithAlpha(a);
            co_await WaitSeconds{FADE_STEP};
        }
        a -= FADE_STEP;
    }
}

}  // namespace qv
