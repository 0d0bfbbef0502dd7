/*
 * Leaves World's second child alone when it is this object or its ancestor, since reparenting
 * would close a loop.
 */
#include "game/bike/player_stay.h"

#include "engine/object.h"
#include "engine/scene.h"

namespace qv {

void PlayerStay::OnEnabled() {
    Object* world = scene().Find("World");
    if (!world || world->children().size() < 2) return;
    Object* second = world->children()[1].get();
    if (second != &object() && !object().IsDescendantOf(*second)) second->SetParent(&object());
}

}  // namespace qv
