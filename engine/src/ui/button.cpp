/*
 * Turns pointer events into press, release and click callbacks, with a tint that follows.
 * pointers_ holds the ids now down: the first one in fires onPress, the last one out fires
 * onRelease, and a click also needs the pointer over a button that is still interactable.
 */
#include "engine/ui/button.h"

#include <algorithm>

#include "engine/object.h"
#include "engine/ui/canvas_group.h"

namespace qv {

bool Button::IsInteractable() const {
    if (!interactable) return false;
    for (const Object* o = &object(); o; o = o->parent()) {
        auto* group = o->GetComponent<CanvasGroup>();
        if (group && group->enabled()) {
            if (!group->interactable) return false;
            // Tested after the group's own flag: it cuts off the groups above, not itself.
            if (group->ignoreParentGroups) break;
        }
    }
    return true;
}

void Button::Click() {
    onClick.Invoke();
}

void Button::OnPointerDown(int pointerId, Vec2) {
    if (!IsInteractable() || std::find(pointers_.begin(), pointers_.end(), pointerId) != pointers_.end())
        return;
    pointers_.push_back(pointerId);
    UpdateTint();
    // A second finger on a held button adds nothing: the press belongs to the first, the release to the last.
    if (pointers_.size() == 1) onPress.Invoke();
}

void Button::OnPointerUp(int pointerId, Vec2, bool overSelf) {
    auto it = std::find(pointers_.begin(), pointers_.end(), pointerId);
    if (it == pointers_.end()) return;
    pointers_.erase(it);
    UpdateTint();
    // An onRelease handler may destroy this button, so the Ref is tested before members are read
    // again.
    Ref<Component> self = ref();
    if (pointers_.empty()) onRelease.Invoke();
    if (self && overSelf && IsInteractable()) onClick.Invoke();
}

void Button::OnDisabled() {
    if (pointers_.empty()) return;
    pointers_.clear();
    UpdateTint();
    onRelease.Invoke();
}

void Button::UpdateTint() {
    Graphic* g = targetGraphic ? targetGraphic.Get() : object().GetComponent<Graphic>();
    if (!g) return;
    g->tint = !IsInteractable() ? disabledColor : (isPressed() ? pressedColor : normalColor);
}

}  // namespace qv
