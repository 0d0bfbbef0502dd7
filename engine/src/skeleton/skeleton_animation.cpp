/*
 * Connects a skeleton player to the engine's frame, draw and bounds calls. Frame and Draw both
 * call Initialize first, so either may come first.
 */
#include "engine/skeleton/skeleton_animation.h"

#include "engine/render/vector_canvas.h"
#include "engine/time.h"

namespace qv {

SkeletonSettings SkeletonAnimation::Settings() const {
    return {skeletonDataPath, initialSkin, startingAnimation, loop};
}

void SkeletonAnimation::Initialize(bool overwrite) {
    player_.Initialize(engine(), Settings(), overwrite);
}

void SkeletonAnimation::Frame() {
    Initialize();
    const Time& t = time();
    // The flag picks the clock only; timeScale is passed on in both cases.
    player_.Update(unscaledTime ? t.unscaledDeltaTime : t.deltaTime, timeScale);
}

void SkeletonAnimation::Draw(RenderContext& ctx) {
    Initialize();
    if (const Skeleton* s = player_.skeleton())
        s->Draw(ctx.canvas, ctx.worldToScreen * LocalToWorld(), color);
}

bool SkeletonAnimation::LocalBounds(Rect2& out) const {
    const Skeleton* s = player_.skeleton();
    if (!s) {
        // Not built yet: never culled, so the first draw builds it.
        return false;
    }
    // A built skeleton with nothing visible still answers true, with a default rectangle.
    if (!s->Bounds(out)) out = {};
    return true;
}

}  // namespace qv
