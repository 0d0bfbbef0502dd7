// A subscription handle of the event hub. Disposing ends the subscription; it is safe to dispose twice, and
// after the channel itself is gone.
//
// Dropping a handle does NOT end its subscription: that is the "program" lifetime, which the persistent
// managers use for subscriptions that last the whole run. The two other lifetimes:
//   object  — `RxManager::playerDie.Subscribe(...).AddTo(object())`: disposed when the object is destroyed;
//   enabled — subscribe in OnEnabled into a `Subscriptions` field, `DisposeAll()` it in OnDisabled
//             (see subscriptions.h).
#pragma once

#include <functional>

namespace qv {

class Object;
class Component;

class Disposable {
  public:
    Disposable() = default;
    explicit Disposable(std::function<void()> dispose) : dispose_(std::move(dispose)) {}

    // Ends the subscription. Copies of a handle share the subscription; disposing any of them ends it.
    void Dispose();
    // True once this handle has been disposed (or never held a subscription).
    bool disposed() const { return !dispose_; }

    // Binds the subscription to the object's life: disposed when the object is destroyed.
    void AddTo(Object& object);
    void AddTo(Component& component);

  private:
    std::function<void()> dispose_;
};

}  // namespace qv
