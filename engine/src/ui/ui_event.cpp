#include "engine/ui/ui_event.h"

#include "engine/component.h"
#include "engine/log.h"
#include "engine/object.h"

namespace qv {

void UiEvent::Invoke() const {
    // Copies: a listener may rewire this very event (a tutorial highlight swaps its listener on tap).
    auto calls = persistent;
    auto runtime = runtime_;
    for (const ActionCall& call : calls)
        if (!call.Invoke())
            Log::Warning("Interface event: action '" + call.action + "' not run" +
                         (call.target ? " (its component has no such action)" : " (its component is gone)"));
    for (auto& listener : runtime)
        if (listener) listener();
}

}  // namespace qv
