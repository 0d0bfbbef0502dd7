// A button's event (click, press, release, end of edit). Its listeners come from two places kept apart:
// those set in data (component and action name, loaded with the screen) and those added by code at run
// time. RemoveAllListeners clears only the run-time ones, so a screen's own wiring survives.
#pragma once

#include <functional>
#include <vector>

#include "engine/reflection.h"

namespace qv {

class UiEvent {
  public:
    std::vector<ActionCall> persistent;  // from data

    void AddListener(std::function<void()> listener) { runtime_.push_back(std::move(listener)); }
    void RemoveAllListeners() { runtime_.clear(); }
    size_t runtimeListenerCount() const { return runtime_.size(); }

    // The data listeners in order, then the run-time ones. A listener may add or remove listeners; the
    // change takes effect from the next call.
    void Invoke() const;

  private:
    std::vector<std::function<void()>> runtime_;
};

// In data an event is its list of action calls.
template <>
struct FieldCodec<UiEvent> {
    static const char* TypeName() { return "list of action calls"; }
    static Json Write(const UiEvent& e, WriteContext& w) {
        return FieldCodec<std::vector<ActionCall>>::Write(e.persistent, w);
    }
    static bool Read(const Json& j, UiEvent& out, ReadContext& ctx) {
        return FieldCodec<std::vector<ActionCall>>::Read(j, out.persistent, ctx);
    }
};

}  // namespace qv
