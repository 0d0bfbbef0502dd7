// The box a run of the painter's vertices spans, and the pixels it can reach: where a frame changed, and
// which of its calls and triangles a changed rectangle has to redraw.
#pragma once

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstddef>

namespace qv {

struct VertexBox {
    float x0 = 1e30f, y0 = 1e30f, x1 = -1e30f, y1 = -1e30f;
    bool finite = true;
    void Add(const SDL_Vertex* v, size_t n) {
        for (size_t i = 0; i < n; ++i) {
            const float x = v[i].position.x, y = v[i].position.y;
            if (!std::isfinite(x) || !std::isfinite(y)) finite = false;
            x0 = std::min(x0, x), y0 = std::min(y0, y), x1 = std::max(x1, x), y1 = std::max(y1, y);
        }
    }
    void Add(const VertexBox& b) {
        finite = finite && b.finite;
        x0 = std::min(x0, b.x0), y0 = std::min(y0, b.y0), x1 = std::max(x1, b.x1), y1 = std::max(y1, b.y1);
    }
    bool empty() const { return x0 > x1 || y0 > y1; }
    // The pixels whose centres the box can reach, one more all round.
    SDL_Rect Pixels() const {
        const int px0 = static_cast<int>(std::floor(x0)) - 1, py0 = static_cast<int>(std::floor(y0)) - 1;
        const int px1 = static_cast<int>(std::ceil(x1)) + 1, py1 = static_cast<int>(std::ceil(y1)) + 1;
        return {px0, py0, px1 - px0, py1 - py0};
    }
    // Whether Pixels() meets `r`, worked out without rounding (floor(x) < n exactly when x < n).
    bool Reaches(const SDL_Rect& r) const {
        return x0 < static_cast<float>(r.x + r.w + 1) && x1 > static_cast<float>(r.x - 1) &&
               y0 < static_cast<float>(r.y + r.h + 1) && y1 > static_cast<float>(r.y - 1);
    }
    // Whether every box inside this one reaches `r`.
    bool ReachesAllOf(const SDL_Rect& r) const {
        return !empty() && x0 > static_cast<float>(r.x - 1) && x1 < static_cast<float>(r.x + r.w + 1) &&
               y0 > static_cast<float>(r.y - 1) && y1 < static_cast<float>(r.y + r.h + 1);
    }
};

// The box of one of a call's triangles, its three corners in range.
[[gnu::always_inline]] inline VertexBox TriangleBox(const SDL_Vertex* v, const int* corners) {
    const SDL_FPoint &a = v[corners[0]].position, &b = v[corners[1]].position, &c = v[corners[2]].position;
    VertexBox box;
    box.x0 = std::min(std::min(a.x, b.x), c.x), box.x1 = std::max(std::max(a.x, b.x), c.x);
    box.y0 = std::min(std::min(a.y, b.y), c.y), box.y1 = std::max(std::max(a.y, b.y), c.y);
    return box;
}

}  // namespace qv
