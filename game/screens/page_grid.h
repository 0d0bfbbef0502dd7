// Lays the children of an interface element out in rows, left to right and top to bottom, in hierarchy
// order, centred on the element: the pages of map buttons and the shop's skin buttons, which come and go
// with the pool. A grid wider or taller than its element takes fewer columns, then smaller cells.
#pragma once

#include "engine/component.h"
#include "engine/math.h"
#include "engine/reflection.h"

namespace qv {

class PageGrid : public Component {
  public:
    int columns = 5;
    Vec2 cellSize{200.0f, 200.0f};  // reference pixels
    Vec2 spacing{24.0f, 24.0f};     // reference pixels between cells

    template <class F>
    static void Reflect(F& f) {
        f.Field("columns", &PageGrid::columns);
        f.Field("cellSize", &PageGrid::cellSize, "px");
        f.Field("spacing", &PageGrid::spacing, "px");
    }

    // Places every active child with a Rect; done every late frame, so spawned children land in place
    // before they are drawn.
    void Arrange();
    void LateFrame() override { Arrange(); }
};

}  // namespace qv
