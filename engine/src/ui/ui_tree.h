// Inside the interface: a canvas's active tree walked in drawing order with each element's frame and the
// state of the canvas groups above it, and what a press at a point reaches.
#pragma once

#include <vector>

#include "engine/object.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect.h"

namespace qv {

class Canvas;
class Component;

struct GroupState {
    float alpha = 1.0f;
    bool blocksRaycasts = true;
};

inline GroupState ApplyGroup(const Object& o, GroupState state) {
    if (auto* g = o.GetComponent<CanvasGroup>(); g && g->enabled()) {
        if (g->ignoreParentGroups) state = {};
        state.alpha *= Clamp01(g->alpha);
        state.blocksRaycasts = state.blocksRaycasts && g->blocksRaycasts;
    }
    return state;
}

// Visits every active object under `o` (itself first), handing each its frame and group state. The root is
// the canvas: it lays out as `parent`, whatever Rect it carries.
template <class F>
void WalkObjects(Object& o, const RectFrame& parent, GroupState group, bool isRoot, F& visit) {
    if (!o.activeSelf()) return;
    RectFrame frame = parent;
    if (!isRoot)
        if (auto* rect = o.GetComponent<Rect>()) frame = rect->LayOut(parent);
    group = ApplyGroup(o, group);
    visit(o, frame, group);
    for (auto& child : o.children()) WalkObjects(*child, frame, group, false, visit);
}

// The same for the enabled graphics only, in the order they draw.
template <class F>
void WalkGraphics(Object& root, const RectFrame& frame, F& visit) {
    auto each = [&](Object& o, const RectFrame& f, const GroupState& group) {
        for (auto& c : o.components())
            if (auto* g = dynamic_cast<Graphic*>(c.get()); g && !g->isDestroyed() && g->enabled())
                visit(*g, f, group);
    };
    WalkObjects(root, frame, {}, true, each);
}

// The canvas an object draws with: its outermost one (a canvas inside another draws as part of it).
const Canvas* RootCanvasOf(const Object& object);

// The handler (a Button or InputField) a press at this point in canvas units reaches: the topmost graphic
// that catches pointers hands it to the nearest handler on its object or above; a graphic with none
// swallows it. `canvases` as they draw, lowest first.
Component* HandlerAt(const std::vector<Canvas*>& canvases, Vec2 canvasPoint);

}  // namespace qv
