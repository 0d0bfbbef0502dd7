/*
 * Switches a canvas between two sets of rect values as its box changes shape. Frame compares the
 * box width with the one last laid out for and hands a changed box to Apply, which sets the
 * canvas's minimum width and then writes whichever set fits. Remember has to copy the authored
 * values before the first write, because the upright set overwrites the live rects.
 */
#include "game/screens/upright_layout.h"

#include <algorithm>

#include "engine/object.h"
#include "engine/ui/canvas.h"

namespace qv {

namespace {

UprightPlace PlaceOf(Rect& rect) {
    UprightPlace p;
    p.rect = rect.refAs<Rect>();
    p.anchorMin = rect.anchorMin;
    p.anchorMax = rect.anchorMax;
    p.pivot = rect.pivot;
    p.size = rect.size;
    p.anchoredPosition = rect.anchoredPosition;
    return p;
}

void Put(const UprightPlace& p) {
    Rect* rect = p.rect.Get();
    if (!rect) return;
    rect->anchorMin = p.anchorMin;
    rect->anchorMax = p.anchorMax;
    rect->pivot = p.pivot;
    rect->size = p.size;
    rect->anchoredPosition = p.anchoredPosition;
}

}  // namespace

void UprightLayout::OnEnabled() {
    applied_ = false;
    Apply(CanvasBox());
}

void UprightLayout::Frame() {
    const UiBox box = CanvasBox();
    if (box.w != width_) Apply(box);
}

UiBox UprightLayout::CanvasBox() const {
    const Canvas* canvas = object().GetComponent<Canvas>();
    if (!canvas) {
        const Rect* rect = object().GetComponent<Rect>();
        canvas = rect ? rect->canvas() : nullptr;
    }
    return canvas ? canvas->box() : UiBox{};
}

void UprightLayout::Remember() {
    if (remembered_) return;
    remembered_ = true;
    if (const Canvas* canvas = object().GetComponent<Canvas>()) authoredMinWidth_ = canvas->minWidth;
    for (const UprightPlace& p : places)
        if (Rect* rect = p.rect.Get()) authored_.push_back(PlaceOf(*rect));
}

void UprightLayout::Apply(const UiBox& box) {
    Remember();
    width_ = box.w;
    // A window held upright: narrower than high.
    const bool upright = box.w > 0.0f && box.w < box.h;
    if (Canvas* canvas = object().GetComponent<Canvas>()) {
        // Laid out W wide, the canvas is 1080 · W / width high: wide enough to be minHeight tall.
        const float tallEnough = box.h > 0.0f ? minHeight * box.w / box.h : 0.0f;
        // With minWidth 1000 and minHeight 1600, a box 810 by 1080 needs 1600 · 810 / 1080 = 1200,
        // which beats 1000; a box 540 wide needs only 800, so 1000 stands.
        canvas->minWidth = upright && minWidth > 0.0f ? std::max(minWidth, tallEnough) : authoredMinWidth_;
    }
    // The minimum width depends on the exact box and is set on each call, but the rects change
    // only when the orientation flips or after OnEnabled clears applied_.
    if (applied_ && upright == upright_) return;
    applied_ = true;
    upright_ = upright;
    for (const UprightPlace& p : upright ? places : authored_) Put(p);
}

}  // namespace qv
