// An object that breathes: from its base size it shrinks to scale1's factor over scale1's seconds, grows to
// scale2's over scale2's, and again, for as long as it is enabled. Every enabling starts from the base size.
#pragma once

#include "engine/anim/tweens.h"
#include "engine/component.h"
#include "engine/math.h"
#include "engine/reflection.h"

namespace qv {

class AnimationScaleTween : public Component {
  public:
    Vec2 scale1{0.9f, 1.0f};  // (factor of the base size, seconds to reach it)
    Vec2 scale2{1.0f, 1.0f};

    template <class F>
    static void Reflect(F& f) {
        f.Field("scale1", &AnimationScaleTween::scale1);
        f.Field("scale2", &AnimationScaleTween::scale2);
    }

    // Starts one breath, which chains itself.
    void Animation();

    void OnCreated() override;
    void OnEnabled() override;
    void OnDisabled() override;

  private:
    Vec3 scale{1.0f, 1.0f, 1.0f};  // the base size
    TweenHandle breath_;
};

}  // namespace qv
