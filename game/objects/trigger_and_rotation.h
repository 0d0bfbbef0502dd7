// A saw that stands dead still — neither spinning nor travelling, whatever its speeds — until the bike's
// frame (a collider tagged "Motor") enters its trigger; from then on it walks its path like SawScript.
#pragma once

#include "game/objects/saw_path_walker.h"

namespace qv {

class TriggerAndRotation : public SawPathWalker {
  public:
    using StateSaws = qv::StateSaws;
    static constexpr const char* WAKE_TAG = "Motor";

    template <class F>
    static void Reflect(F& f) {
        ReflectWalker(f);
    }

    bool woken() const { return xoay; }

    void OnTriggerEnter(Collider& other) override;

  protected:
    bool Awake() const override { return xoay; }

  private:
    bool xoay = false;
};

}  // namespace qv
