/*
 * Scales its object in an endless two-step loop while the component is enabled. Enabling sets the
 * object to `scale` and starts the loop, and disabling cancels it through the kept handle.
 */
#include "game/tools/animation_scale_tween.h"

#include "engine/anim/tween.h"
#include "engine/engine.h"
#include "engine/object.h"

namespace qv {

void AnimationScaleTween::OnCreated() {
    scale = Vec3{1.0f, 1.0f, 1.0f};
}

void AnimationScaleTween::OnEnabled() {
    object().SetLocalScale(scale);
    Animation();
}

void AnimationScaleTween::OnDisabled() {
    breath_.Cancel();
}

void AnimationScaleTween::Animation() {
    // Animation() can be called while a loop is running, so that loop ends before its handle is
    // overwritten.
    breath_.Cancel();
    Object& self = object();
    // Real time, as every interface effect: the breath goes on over a paused ride.
    breath_ = Tweens::Of(engine()).Play(Tween::Sequence({Tween::Scale(self, scale * scale1.x, scale1.y),
                                                         Tween::Scale(self, scale * scale2.x, scale2.y)})
                                            .SetLoops(Tween::INFINITE_LOOPS)
                                            .SetRealTime());
}

}  // namespace qv
