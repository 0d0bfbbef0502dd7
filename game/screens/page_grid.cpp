#include "game/screens/page_grid.h"

#include <algorithm>
#include <cmath>

#include "engine/object.h"
#include "engine/ui/rect.h"

namespace qv {

void PageGrid::Arrange() {
    int active = 0;
    for (auto& child : object().children())
        if (child->activeSelf() && child->GetComponent<Rect>()) ++active;
    Vec2 cell = cellSize;
    Vec2 gap = spacing;
    int cols = std::max(1, columns);
    // On a narrow window the grid keeps to its own rectangle: fewer columns where the width runs out, then
    // smaller cells where the rows would run out of height.
    const Rect* own = object().GetComponent<Rect>();
    const Vec2 room = own ? own->LayoutFrame().local.size() : Vec2{};
    if (own && room.x > 0.0f && cell.x > 0.0f) {
        const int fit = static_cast<int>(std::floor((room.x + gap.x) / (cell.x + gap.x)));
        cols = std::clamp(fit, 1, cols);
    }
    const int rows = (active + cols - 1) / cols;
    // A single short row is only as wide as its cells, so that it stands in the middle too.
    const int used = std::max(1, std::min(cols, active));
    float width = used * cell.x + (used - 1) * gap.x;
    float height = rows * cell.y + std::max(0, rows - 1) * gap.y;
    if (own && room.y > 0.0f && height > room.y) {
        const float shrink = room.y / height;
        cell = cell * shrink, gap = gap * shrink, width *= shrink, height = room.y;
    }
    int index = 0;
    for (auto& child : object().children()) {
        Rect* r = child->activeSelf() ? child->GetComponent<Rect>() : nullptr;
        if (!r) continue;
        const int col = index % cols;
        const int row = index / cols;
        ++index;
        // Centred on the grid's own centre, each cell anchored there too: the grid keeps its shape in any
        // window.
        r->anchorMin = r->anchorMax = {0.5f, 0.5f};
        r->pivot = {0.5f, 0.5f};
        r->size = cell;
        r->anchoredPosition = {-width * 0.5f + cell.x * 0.5f + col * (cell.x + gap.x),
                               -height * 0.5f + cell.y * 0.5f + row * (cell.y + gap.y)};
    }
}

}  // namespace qv
