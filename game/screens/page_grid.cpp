#include "game/screens/page_grid.h"

#include <algorithm>

#include "engine/object.h"
#include "engine/ui/rect.h"

namespace qv {

void PageGrid::Arrange() {
    const int cols = std::max(1, columns);
    int active = 0;
    for (auto& child : object().children())
        if (child->activeSelf() && child->GetComponent<Rect>()) ++active;
    const int rows = (active + cols - 1) / cols;
    // A single short row is only as wide as its cells, so that it stands in the middle too.
    const int used = std::max(1, std::min(cols, active));
    const float width = used * cellSize.x + (used - 1) * spacing.x;
    const float height = rows * cellSize.y + std::max(0, rows - 1) * spacing.y;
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
        r->size = cellSize;
        r->anchoredPosition = {-width * 0.5f + cellSize.x * 0.5f + col * (cellSize.x + spacing.x),
                               -height * 0.5f + cellSize.y * 0.5f + row * (cellSize.y + spacing.y)};
    }
}

}  // namespace qv
