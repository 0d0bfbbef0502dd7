/*
 * Ties a component to its life token, its object's scene and engine, and its on/off switch.
 * enabled_ holds what was asked for; isEnabled_ tells whether there is an active state to undo.
 */
#include "engine/component.h"

#include "engine/engine.h"
#include "engine/object.h"
#include "engine/scene.h"
#include "lifecycle.h"

namespace qv {

Component::Component() : life_(std::make_shared<LifeToken>()) {}

Component::~Component() {
    // The token is shared, so whoever else holds it can still read that the component is gone.
    life_->alive = false;
}

Scene& Component::scene() const {
    return object_->scene();
}
Engine& Component::engine() const {
    return object_->scene().engine();
}
const Time& Component::time() const {
    return engine().time();
}

bool Component::isActiveAndEnabled() const {
    return enabled_ && isEnabled_ && life_->alive;
}

void Component::SetEnabled(bool enabled) {
    if (enabled == enabled_) return;
    enabled_ = enabled;
    if (object_ && object_->scene_) object_->scene_->engine().TreeChanged();
    if (!object_ || !object_->scene_ || isDestroyed() || object_->isDestroyed() ||
        !object_->activeInHierarchy())
        return;
    if (enabled) {
        Lifecycle::ActivateComponent(*this);
    } else if (isEnabled_) {
        // Cleared before the callback, so a nested SetEnabled from OnDisabled finds the component
        // already off.
        isEnabled_ = false;
        object_->scene_->engine().TreeChanged();
        OnDisabled();
    }
}

void Component::StartRoutine(Routine routine) {
    engine().StartRoutine(*this, std::move(routine));
}

void Component::StopAllRoutines() {
    engine().StopRoutines(*this);
}

}  // namespace qv
