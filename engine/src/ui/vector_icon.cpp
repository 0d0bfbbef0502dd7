#include "engine/ui/vector_icon.h"

#include <algorithm>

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
    // View units (y up) to window pixels (y down), centred.
    canvas_->SetTransform(
        Affine2{k, 0.0f, 0.0f, -k, c.x - viewSize.x * 0.5f * k, c.y + viewSize.y * 0.5f * k});
    canvas_->SetPixelSnapping(false);
    canvas_->SetTint(DrawColor(paint.alpha));
    for (const Shape& shape : shapes) canvas_->DrawShape(shape);
    canvas_->Flush();
}

}  // namespace qv
