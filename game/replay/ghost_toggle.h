// The pause menu's switch for the ghost of the best run: its tick shows while the ghost is on, a press turns
// it over, and the choice is kept in the saved state.
#pragma once

#include "engine/component.h"
#include "engine/handle.h"
#include "engine/reflection.h"
#include "engine/ui/button.h"

namespace qv {

class GhostToggle : public Component {
  public:
    Ref<Button> button;
    Ref<Object> tick;

    template <class F>
    static void Reflect(F& f) {
        f.Field("button", &GhostToggle::button);
        f.Field("tick", &GhostToggle::tick);
    }

    void OnClickToggle();

    void OnCreated() override;
    void OnEnabled() override;

  private:
    void Refresh();
};

}  // namespace qv
