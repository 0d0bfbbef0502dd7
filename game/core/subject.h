// A typed broadcast channel of the event hub.
//
// Publish delivers the value synchronously to every current subscriber, in the order they subscribed, and
// returns after the last one has run. Nothing is kept: a value published while nobody listens is lost, and a
// later subscriber never hears earlier values.
//
// Handlers may publish (on this or any channel), subscribe and dispose while a delivery runs. A handler
// disposed during a delivery is not called afterwards, even by the delivery in progress; a handler subscribed
// during a delivery first hears the next publish. Main thread only: nothing here is locked.
//
// Cost: a publish is one pass over the subscribers; the subscriber list is compacted after the outermost
// delivery, never during one, so indexes stay valid however deeply deliveries nest.
#pragma once

#include <concepts>
#include <cstdint>
#include <functional>
#include <memory>
#include <type_traits>
#include <utility>
#include <vector>

#include "game/core/disposable.h"
#include "game/core/hub_channels.h"

namespace qv {

template <class T>
class Subject {
  public:
    using Handler = std::function<void(const T&)>;

    // Constant-initialised, so channels held in statics exist before any other static code can use them.
    constexpr Subject() = default;
    ~Subject() {
        if (registered_) HubChannels::Remove(this);
    }
    Subject(const Subject&) = delete;
    Subject& operator=(const Subject&) = delete;

    void Publish(const T& value) const {
        if (!state_) return;
        // A handler may drop the last owner of this subject; the state outlives the delivery.
        std::shared_ptr<State> state = state_;
        ++state->depth;
        const size_t count = state->slots.size();  // later subscribers wait for the next publish
        for (size_t i = 0; i < count; ++i) {
            Slot* slot = state->slots[i].get();
            if (slot->active) slot->handler(value);
        }
        if (--state->depth == 0 && state->pendingRemovals) state->Compact();
    }

    // Registers a handler taking the payload (or nothing, for pure signals) and returns its handle.
    template <class F>
    requires std::invocable<F&, const T&> || std::invocable<F&> Disposable Subscribe(F&& handler) {
        if (!state_) state_ = std::make_shared<State>();
        if (!registered_) {
            registered_ = true;
            HubChannels::Add(this, &SwapState);
        }
        auto slot = std::make_unique<Slot>();
        slot->id = ++state_->lastId;
        if constexpr (std::invocable<F&, const T&>)
            slot->handler = std::forward<F>(handler);
        else
            slot->handler = [h = std::forward<F>(handler)](const T&) mutable { h(); };
        const uint64_t id = slot->id;
        state_->slots.push_back(std::move(slot));
        return Disposable([weak = std::weak_ptr<State>(state_), id] {
            if (auto state = weak.lock()) state->Remove(id);
        });
    }

    // Subscribers not yet disposed.
    size_t subscriberCount() const {
        if (!state_) return 0;
        size_t n = 0;
        for (auto& s : state_->slots) n += s->active ? 1 : 0;
        return n;
    }

  private:
    struct Slot {
        uint64_t id = 0;
        Handler handler;
        bool active = true;
    };
    struct State {
        std::vector<std::unique_ptr<Slot>> slots;
        uint64_t lastId = 0;
        int depth = 0;  // deliveries in progress on this channel
        bool pendingRemovals = false;

        void Remove(uint64_t id) {
            for (auto& s : slots)
                if (s->id == id && s->active) {
                    s->active = false;
                    pendingRemovals = true;
                    break;
                }
            // A handler being run keeps its slot (and its captures) until the delivery is over.
            if (depth == 0) Compact();
        }
        void Compact() {
            // Handlers are released after the list is consistent again: their captures' destructors may
            // subscribe or dispose.
            std::vector<std::unique_ptr<Slot>> released;
            auto keep = slots.begin();
            for (auto& s : slots) {
                if (s->active)
                    *keep++ = std::move(s);
                else
                    released.push_back(std::move(s));
            }
            slots.erase(keep, slots.end());
            pendingRemovals = false;
        }
    };

    static void SwapState(const void* channel, std::shared_ptr<void>& other) {
        const Subject* self = static_cast<const Subject*>(channel);
        std::shared_ptr<void> mine = std::move(self->state_);
        self->state_ = std::static_pointer_cast<State>(std::move(other));
        other = std::move(mine);
    }

    mutable std::shared_ptr<State> state_;
    bool registered_ = false;
};

}  // namespace qv
