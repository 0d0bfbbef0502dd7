// The red dot wherever the lucky wheel is advertised (home, victory): shown while a spin is waiting. It asks
// the wheel screen, its own `spinPanel` or else the one the screen manager holds, each time it is enabled and
// every second while it shows, so a free spin that comes due or the day's spins show at once.
#pragma once

#include "engine/component.h"
#include "engine/handle.h"
#include "engine/reflection.h"
#include "engine/routine.h"

namespace qv {

class SpinPanel;

class NotiWheelOfFeature : public Component {
  public:
    static constexpr float RECHECK_SECONDS = 1.0f;

    Ref<Object> imageNoti;
    Ref<SpinPanel> spinPanel;

    // Defined with the code: the fields name screen parts that refer back to this one.
    static void Reflect(Fields<NotiWheelOfFeature>& f);

    void Refresh();

    void OnEnabled() override;

  private:
    Routine Recheck();
};

}  // namespace qv
