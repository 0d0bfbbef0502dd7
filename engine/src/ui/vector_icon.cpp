#include "engine/ui/vector_icon.h"

#include <algorithm>
#include <cmath>

#include "engine/render/vector_canvas.h"

namespace qv {

VectorIcon::VectorIcon() {
    // An icon on a button lets the press through to the button's own image.
    raycastTarget = false;
}

VectorIcon::~VectorIcon() = default;

void VectorIcon::Draw(UiPaint& paint) {
    const UiBox& box = paint.box;
    if (box.w <= 0.0f || box.h <= 0.0f || viewSize.x <= 0.0f || viewSize.y <= 0.0f || shapes.empty()) return;
    if (!canvas_ || &canvas_->painter() != &paint.painter)
        canvas_ = std::make_unique<VectorCanvas>(paint.painter);
    const float k = std::min(box.w / viewSize.x, box.h / viewSize.y);
    const Vec2 c = box.center();
    // View units (y up) turned by `angle` about the view's centre, to window pixels (y down), centred.
    const float turn = angle * 3.14159265358979f / 180.0f;
    const float cs = k * std::cos(turn), sn = k * std::sin(turn);
    const Vec2 half{viewSize.x * 0.5f, viewSize.y * 0.5f};
    Affine2 view{cs, -sn, -sn, -cs, 0.0f, 0.0f};
    view.tx = c.x - (view.a * half.x + view.c * half.y);
    view.ty = c.y - (view.b * half.x + view.d * half.y);
    canvas_->SetTransform(view);
    canvas_->SetPixelSnapping(false);
    canvas_->SetTint(DrawColor(paint.alpha));
    kept_.Draw(*canvas_, shapes, KeptShapes::Source::Mutable);
    canvas_->Flush();
}

}  // namespace qv
