#include "game/screens/upright_layout.h"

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
    Apply(WindowUpright());
}

void UprightLayout::Frame() {
    const bool upright = WindowUpright();
    if (upright != upright_) Apply(upright);
}

bool UprightLayout::WindowUpright() const {
    const Canvas* canvas = object().GetComponent<Canvas>();
    if (!canvas) {
        const Rect* rect = object().GetComponent<Rect>();
        canvas = rect ? rect->canvas() : nullptr;
    }
    if (!canvas) return false;
    const UiBox box = canvas->box();
    return box.w < box.h;
}

void UprightLayout::Remember() {
    if (remembered_) return;
    remembered_ = true;
    if (const Canvas* canvas = object().GetComponent<Canvas>()) authoredMinWidth_ = canvas->minWidth;
    for (const UprightPlace& p : places)
        if (Rect* rect = p.rect.Get()) authored_.push_back(PlaceOf(*rect));
}

void UprightLayout::Apply(bool upright) {
    if (applied_ && upright == upright_) return;
    Remember();
    applied_ = true;
    upright_ = upright;
    if (Canvas* canvas = object().GetComponent<Canvas>())
        canvas->minWidth = upright && minWidth > 0.0f ? minWidth : authoredMinWidth_;
    for (const UprightPlace& p : upright ? places : authored_) Put(p);
}

}  // namespace qv
