// The star time in reach, beside the ride timer: the 3-star time while the timer is under it, then the
// 2-star and the 1-star time, and nothing once all three have gone by. Each with as many stars as it earns,
// in the timer's two-decimal format ("★★★ 25.00").
#pragma once

#include "engine/component.h"
#include "engine/handle.h"
#include "engine/reflection.h"
#include "engine/ui/text.h"
#include "game/screens/gameplay_panel.h"

namespace qv {

class StarTargetLabel : public Component {
  public:
    Ref<GameplayPanel> panel;  // whose timer it is measured against
    Ref<Text> textTarget;

    template <class F>
    static void Reflect(F& f) {
        f.Field("panel", &StarTargetLabel::panel);
        f.Field("textTarget", &StarTargetLabel::textTarget);
    }

    // The stars still in reach at `seconds` on the timer (0 to 3), and the limit that keeps them.
    int StarsInReach(float seconds) const;

    void OnCreated() override;
    void Frame() override;

  private:
    int limits_[3] = {0, 0, 0};  // seconds for 1, 2 and 3 stars
};

}  // namespace qv
