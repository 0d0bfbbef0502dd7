#include "engine/skeleton/skeleton_graphic.h"

#include <algorithm>

#include "engine/render/vector_canvas.h"
#include "engine/time.h"

namespace qv {

SkeletonGraphic::SkeletonGraphic() {
    // A preview is a picture: presses go to the button it sits on.
    raycastTarget = false;
}

SkeletonGraphic::~SkeletonGraphic() = default;

void SkeletonGraphic::Initialize(bool overwrite) {
    if (player_.initialized() && !overwrite) return;
    player_.Initialize(engine(), {skeletonDataPath, initialSkin, startingAnimation, loop}, overwrite);
    const Skeleton* s = player_.skeleton();
    hasFrame_ = s && s->Bounds(frame_);
}

void SkeletonGraphic::Frame() {
    Initialize();
    const Time& t = time();
    player_.Update(unscaledTime ? t.unscaledDeltaTime : t.deltaTime, timeScale);
}

Affine2 SkeletonGraphic::FitTransform(const UiBox& box) const {
    if (!hasFrame_) return {};
    float pad = Clamp(fitPadding, 0.0f, 0.45f);
    float w = box.w * (1.0f - 2.0f * pad), h = box.h * (1.0f - 2.0f * pad);
    float fw = std::max(frame_.width(), 1e-4f), fh = std::max(frame_.height(), 1e-4f);
    float s = std::min(w / fw, h / fh);
    Vec2 c = box.center(), fc = frame_.center();
    // y up in the skeleton, down on the screen.
    return {s, 0.0f, 0.0f, -s, c.x - fc.x * s, c.y + fc.y * s};
}

bool SkeletonGraphic::DrawnArea(const UiPaint& paint, UiBox& out) const {
    const Skeleton* s = player_.skeleton();
    Rect2 pose;
    if (!s || !hasFrame_ || !s->Bounds(pose)) return false;
    // The pose as it is now (an animation may reach past the frame), outlines and shadows in, and the
    // smoothed edges.
    const Rect2 r = pose.Transformed(FitTransform(paint.box));
    const float margin = 4.0f;
    out = {r.min.x - margin, r.min.y - margin, r.width() + 2.0f * margin, r.height() + 2.0f * margin};
    return true;
}

void SkeletonGraphic::Draw(UiPaint& paint) {
    Initialize();
    const Skeleton* s = player_.skeleton();
    if (!s || !hasFrame_ || paint.box.w <= 0.0f || paint.box.h <= 0.0f) return;
    if (!canvas_ || &canvas_->painter() != &paint.painter)
        canvas_ = std::make_unique<VectorCanvas>(paint.painter);
    s->Draw(*canvas_, FitTransform(paint.box), DrawColor(paint.alpha));
    canvas_->Flush();
}

}  // namespace qv
