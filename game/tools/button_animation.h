// A button that pulses to draw the eye: it grows to 1.2 times in half a second and shrinks back to its size
// in the next half, again and again while it is enabled. Disabling stops the pulse where it is; the next
// enabling pulses on from that size.
#pragma once

#include "engine/anim/tweens.h"
#include "engine/component.h"
#include "engine/handle.h"
#include "engine/reflection.h"
#include "engine/ui/button.h"

namespace qv {

class ButtonAnimation : public Component {
  public:
    static constexpr float PEAK = 1.2f;
    static constexpr float GROW_SECONDS = 0.5f;
    static constexpr float SHRINK_SECONDS = 0.5f;

    Ref<Button> btnAnimation;  // the button whose size pulses

    template <class F>
    static void Reflect(F& f) {
        f.Field("btnAnimation", &ButtonAnimation::btnAnimation);
    }

    // Starts one pulse of the button, which chains itself.
    void PhongToThuNho(Button* button);

    void OnEnabled() override;
    void OnDisabled() override;

  private:
    TweenHandle pulse_;
};

}  // namespace qv
