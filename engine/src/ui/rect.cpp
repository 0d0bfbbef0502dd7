#include "engine/ui/rect.h"

#include "engine/object.h"
#include "engine/ui/canvas.h"

namespace qv {

RectFrame Rect::LayOut(const RectFrame& parent) const {
    const UiBox& p = parent.local;
    Vec2 lo{p.x + anchorMin.x * p.w, p.y + anchorMin.y * p.h};
    Vec2 hi{p.x + anchorMax.x * p.w, p.y + anchorMax.y * p.h};
    Vec2 sz{hi.x - lo.x + size.x, hi.y - lo.y + size.y};
    Vec2 pivotAt{LerpF(lo.x, hi.x, pivot.x) + anchoredPosition.x,
                 LerpF(lo.y, hi.y, pivot.y) + anchoredPosition.y};

    RectFrame f;
    f.local = {pivotAt.x - sz.x * pivot.x, pivotAt.y - sz.y * pivot.y, sz.x, sz.y};
    // Own scale about the pivot, composed with the parent's map: p → parent(pivot + (p - pivot)·s).
    Vec3 s = object().local().scale;
    f.scale = {parent.scale.x * s.x, parent.scale.y * s.y};
    f.offset = {parent.offset.x + parent.scale.x * pivotAt.x * (1.0f - s.x),
                parent.offset.y + parent.scale.y * pivotAt.y * (1.0f - s.y)};
    return f;
}

RectFrame Rect::FrameOf(const Object& object) {
    if (auto* canvas = object.GetComponent<Canvas>()) return canvas->frame();
    RectFrame parent;
    if (object.parent()) {
        parent = FrameOf(*object.parent());
    } else {
        // Not under a canvas: lay out in a full canvas of the current window.
        parent = Canvas::WindowFrame();
    }
    if (auto* rect = object.GetComponent<Rect>()) return rect->LayOut(parent);
    return parent;
}

RectFrame Rect::LayoutFrame() const {
    return FrameOf(object());
}

Canvas* Rect::canvas() const {
    return object().GetComponentInParent<Canvas>();
}

UiBox Rect::ScreenBox() const {
    UiBox b = CanvasBox();
    float s = Canvas::WindowScale();
    return {b.x * s, b.y * s, b.w * s, b.h * s};
}

Vec2 Rect::CanvasPosition() const {
    RectFrame f = LayoutFrame();
    return f.ToCanvas({f.local.x + f.local.w * pivot.x, f.local.y + f.local.h * pivot.y});
}

void Rect::SetCanvasPosition(Vec2 canvasPoint) {
    Vec2 now = CanvasPosition();
    // The pivot moves by anchoredPosition times the parent's scale (its own scale keeps the pivot fixed).
    RectFrame parent = object().parent() ? FrameOf(*object().parent()) : Canvas::WindowFrame();
    float sx = parent.scale.x != 0.0f ? parent.scale.x : 1.0f;
    float sy = parent.scale.y != 0.0f ? parent.scale.y : 1.0f;
    anchoredPosition += Vec2{(canvasPoint.x - now.x) / sx, (canvasPoint.y - now.y) / sy};
}

}  // namespace qv
