// The handles of the "enabled" lifetime, kept in one field:
//
//   void OnEnabled() override {
//       subscriptions.Add(RxManager::updateMoney.Subscribe([this](int coins) { CountTo(coins); }));
//   }
//   void OnDisabled() override { subscriptions.DisposeAll(); }
//
// A screen that is hidden stops reacting; on being shown again it reads the current state itself.
#pragma once

#include <vector>

#include "game/core/disposable.h"

namespace qv {

class Subscriptions {
  public:
    Subscriptions() = default;
    Subscriptions(const Subscriptions&) = delete;
    Subscriptions& operator=(const Subscriptions&) = delete;
    // Leaving the owner's life ends them too, so a forgotten OnDisabled cannot leave a dangling handler.
    ~Subscriptions() { DisposeAll(); }

    void Add(Disposable handle) { handles_.push_back(std::move(handle)); }
    void DisposeAll() {
        std::vector<Disposable> handles;
        handles.swap(handles_);
        for (auto& h : handles) h.Dispose();
    }
    bool empty() const { return handles_.empty(); }
    size_t size() const { return handles_.size(); }

  private:
    std::vector<Disposable> handles_;
};

}  // namespace qv
