#include "game/core/dispose_on_destroy.h"

namespace qv {

// An object that never became active never runs OnDestroyed; its subscriptions must still not outlive it.
DisposeOnDestroy::~DisposeOnDestroy() {
    DisposeAll();
}

void DisposeOnDestroy::OnDestroyed() {
    DisposeAll();
}

void DisposeOnDestroy::DisposeAll() {
    // A handler disposed here may own the last reference to something that adds to this list; swap first.
    std::vector<Disposable> handles;
    handles.swap(handles_);
    for (auto& h : handles) h.Dispose();
}

}  // namespace qv
