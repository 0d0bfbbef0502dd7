// The rectangle of an interface element, laid out inside its parent's rectangle (or the canvas).
//
// Canvas units are reference pixels of the 1920×1080 layout, origin top-left, y down: (0, 0) anchors stick
// to the parent's top-left corner, (1, 1) to its bottom-right. The anchors select a box of the parent; `size`
// is added to that box (so with equal anchors it is the element's size, with stretched anchors a margin);
// `anchoredPosition` moves the pivot away from its anchored place. The object's local scale (x, y) scales
// the element and everything below it about its pivot — a pulsing button grows from its centre. Rotation is
// not applied to interface elements.
#pragma once

#include "engine/component.h"
#include "engine/math.h"
#include "engine/reflection.h"

namespace qv {

class Canvas;

struct UiBox {
    float x = 0.0f;
    float y = 0.0f;
    float w = 0.0f;
    float h = 0.0f;

    Vec2 min() const { return {x, y}; }
    Vec2 max() const { return {x + w, y + h}; }
    Vec2 size() const { return {w, h}; }
    Vec2 center() const { return {x + w * 0.5f, y + h * 0.5f}; }
    bool Contains(Vec2 p) const { return p.x >= x && p.y >= y && p.x <= x + w && p.y <= y + h; }
    bool operator==(const UiBox&) const = default;
};

// Where an element sits: its box before scaling, in its parent's layout space, and the map from that space
// to canvas units (p → offset + p·scale, component-wise). Children lay out inside `local` and share the map.
struct RectFrame {
    UiBox local;
    Vec2 offset;
    Vec2 scale{1.0f, 1.0f};

    Vec2 ToCanvas(Vec2 p) const { return {offset.x + p.x * scale.x, offset.y + p.y * scale.y}; }
    UiBox box() const {
        Vec2 a = ToCanvas(local.min());
        return {a.x, a.y, local.w * scale.x, local.h * scale.y};
    }
};

class Rect : public Component {
  public:
    Vec2 anchorMin{0.5f, 0.5f};
    Vec2 anchorMax{0.5f, 0.5f};
    Vec2 pivot{0.5f, 0.5f};
    Vec2 size{100.0f, 100.0f};  // reference pixels, added to the anchors' box
    Vec2 anchoredPosition;      // reference pixels, pivot from its anchored place

    template <class F>
    static void Reflect(F& f) {
        f.Field("anchorMin", &Rect::anchorMin);
        f.Field("anchorMax", &Rect::anchorMax);
        f.Field("pivot", &Rect::pivot);
        f.Field("size", &Rect::size, "px");
        f.Field("anchoredPosition", &Rect::anchoredPosition, "px");
    }

    // This element's frame inside a parent frame.
    RectFrame LayOut(const RectFrame& parent) const;
    // The element's frame now, found by walking up to the canvas (the canvas of 1920×1080 when there is
    // none). Cost: one layout per ancestor.
    RectFrame LayoutFrame() const;
    // The element's rectangle in canvas units, and in window pixels.
    UiBox CanvasBox() const { return LayoutFrame().box(); }
    UiBox ScreenBox() const;
    // The pivot in canvas units (the element's "world position"), and a move that puts it at a canvas point.
    Vec2 CanvasPosition() const;
    void SetCanvasPosition(Vec2 canvasPoint);
    Canvas* canvas() const;

    // The frame of whatever `object` lays out inside: its Rect, else its nearest ancestor's, else the canvas.
    static RectFrame FrameOf(const Object& object);
};

}  // namespace qv
