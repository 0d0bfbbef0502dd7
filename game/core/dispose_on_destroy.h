// Holds the subscriptions bound to its object's life (Disposable::AddTo) and ends them when the object is
// destroyed. Added on demand; templates never carry it.
#pragma once

#include <vector>

#include "engine/component.h"
#include "game/core/disposable.h"

namespace qv {

class DisposeOnDestroy : public Component {
  public:
    ~DisposeOnDestroy() override;

    void Add(Disposable handle) { handles_.push_back(std::move(handle)); }
    size_t count() const { return handles_.size(); }

    void OnDestroyed() override;

  private:
    void DisposeAll();

    std::vector<Disposable> handles_;
};

}  // namespace qv
