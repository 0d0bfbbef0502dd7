/*
 * Finds the outermost canvas above an object, and the handler a press lands on by searching the
 * canvases from the last drawn down to the first.
 */
#include "ui_tree.h"

#include "engine/ui/canvas.h"
#include "engine/ui/pointer_handler.h"

namespace qv {

const Canvas* RootCanvasOf(const Object& object) {
    const Canvas* root = nullptr;
    for (const Object* o = &object; o; o = o->parent())
        if (auto* c = o->GetComponent<Canvas>()) root = c;
    return root;
}

Component* HandlerAt(const std::vector<Canvas*>& canvases, Vec2 p) {
    for (auto it = canvases.rbegin(); it != canvases.rend(); ++it) {
        // The last graphic drawn under the point is the one on top.
        Graphic* top = nullptr;
        auto hit = [&](Graphic& g, const RectFrame& frame, const GroupState& group) {
            if (g.raycastTarget && group.blocksRaycasts && frame.box().Contains(p)) top = &g;
        };
        WalkGraphics((*it)->object(), (*it)->frame(), hit);
        // No catching graphic here, so the press falls through to the canvas below.
        if (!top) continue;
        for (Object* o = &top->object(); o; o = o->parent()) {
            for (auto& c : o->components())
                if (dynamic_cast<PointerHandler*>(c.get()) && c->isActiveAndEnabled()) return c.get();
            // Stops the climb at this canvas, after its own object's components have been tried.
            if (o->GetComponent<Canvas>() == *it) break;
        }
        return nullptr;
    }
    return nullptr;
}

}  // namespace qv
