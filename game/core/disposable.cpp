#include "game/core/disposable.h"

#include "engine/component.h"
#include "engine/object.h"
#include "game/core/dispose_on_destroy.h"

namespace qv {

void Disposable::Dispose() {
    // Moved out first: a dispose that reaches back into this handle finds it already empty.
    auto dispose = std::move(dispose_);
    dispose_ = nullptr;
    if (dispose) dispose();
}

void Disposable::AddTo(Object& object) {
    if (object.isDestroyed()) {
        // The object's life is already over, so is the subscription's.
        Dispose();
        return;
    }
    auto* keeper = object.GetComponent<DisposeOnDestroy>();
    if (!keeper) keeper = object.AddComponent<DisposeOnDestroy>();
    keeper->Add(*this);
}

void Disposable::AddTo(Component& component) {
    AddTo(component.object());
}

}  // namespace qv
