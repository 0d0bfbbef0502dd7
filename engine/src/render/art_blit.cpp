/*
 * Draws a texture with few quads while leaving out pixels that would not show. BlitVisible walks
 * the on-screen columns band by band, works out which rows of each band are worth drawing, and
 * lets neighbouring bands with equal rows grow into one run. A run turns into quads only when the
 * rows change or the picture ends, and all the quads reach the canvas in a single indexed draw.
 */
#include "render/art_blit.h"

#include <algorithm>
#include <vector>

#include "engine/render/art_cache.h"
#include "engine/render/screen_cover.h"
#include "engine/render/vector_canvas.h"
#include "engine/render/world_renderer.h"

namespace qv {
namespace {

// Columns per band: narrow enough to follow the outline of hills and mountains, wide enough to keep the
// quads few.
constexpr int BAND_PIXELS = 32;

// Rows of one band to draw: up to two runs, above and below what is hidden.
struct Rows {
    int top[2] = {0, 0}, bottom[2] = {0, 0};
    int count = 0;
    // Only the first `count` entries take part; a band with nothing to draw equals another such
    // band.
    bool operator==(const Rows& o) const {
        if (count != o.count) return false;
        for (int i = 0; i < count; ++i)
            if (top[i] != o.top[i] || bottom[i] != o.bottom[i]) return false;
        return true;
    }
};

}  // namespace

void BlitVisible(RenderContext& ctx, TextureId texture, int x, int y, int width, int height,
                 const ArtOpacity* opacity, const ScreenCover* hidden, bool column) {
    // Scratch kept from call to call: blitting a frame's layers allocates nothing once warm.
    static thread_local std::vector<PaintVertex> quads;
    static thread_local std::vector<int> indices;
    quads.clear();
    indices.clear();
    const Color white = Color::White();
    const float fw = static_cast<float>(width), fh = static_cast<float>(height);
    auto quad = [&](int x0, int x1, int y0, int y1) {
        // A one-column texture is sampled at the middle of its texel, so the stretch has no
        // gradient across it. Otherwise the coordinates follow the clipping: with y = -20, height
        // 200 and y0 = 0, v0 is 0.1.
        const float u0 = column ? 0.5f : static_cast<float>(x0 - x) / fw;
        const float u1 = column ? 0.5f : static_cast<float>(x1 - x) / fw;
        const float v0 = static_cast<float>(y0 - y) / fh, v1 = static_cast<float>(y1 - y) / fh;
        const float px0 = static_cast<float>(x0), px1 = static_cast<float>(x1);
        const float py0 = static_cast<float>(y0), py1 = static_cast<float>(y1);
        const int q = static_cast<int>(quads.size());
        quads.push_back({{px0, py0}, white, {u0, v0}});
        quads.push_back({{px1, py0}, white, {u1, v0}});
        quads.push_back({{px1, py1}, white, {u1, v1}});
        quads.push_back({{px0, py1}, white, {u0, v1}});
        indices.insert(indices.end(), {q, q + 1, q + 3, q + 1, q + 2, q + 3});
    };
    if (!opacity && !hidden) {
        quad(x, x + width, y, y + height);
    } else {
        const int screenW = ctx.painter.width(), screenH = ctx.painter.height();
        // For a picture wholly off screen, right is not beyond left: the loop never runs, the run
        // stays empty and nothing is drawn.
        const int left = std::max(x, 0), right = std::min(x + width, screenW);
        Rows run;
        int runLeft = left;
        auto emit = [&](int runRight) {
            for (int i = 0; i < run.count; ++i) quad(runLeft, runRight, run.top[i], run.bottom[i]);
        };
        for (int bx = left; bx < right; bx += BAND_PIXELS) {
            const int bxEnd = std::min(bx + BAND_PIXELS, right);
            int top = y, bottom = y + height;
            if (opacity) {
                // Starts inside out, so that a band without any inked column keeps top >= bottom
                // and yields no rows.
                top = y + height, bottom = y;
                // Opacity is indexed by texture column, not by screen column; a one-column picture
                // reads entry 0 for every band.
                for (int c = column ? 0 : bx - x; c < (column ? 1 : bxEnd - x); ++c) {
                    if (opacity->inkTop[c] >= opacity->inkBottom[c]) continue;
                    top = std::min(top, y + opacity->inkTop[c]);
                    bottom = std::max(bottom, y + opacity->inkBottom[c]);
                }
            }
            top = std::max(top, 0), bottom = std::min(bottom, screenH);
            Rows rows;
            int hiddenTop = 0, hiddenBottom = 0;
            if (top < bottom && hidden && hidden->HiddenRows(bx, bxEnd, hiddenTop, hiddenBottom)) {
                // Rows 10 to 100 with 40 to 60 hidden leave 10 to 40 and 60 to 100; when the
                // hidden rows span the whole band, neither test passes and count stays 0.
                if (hiddenTop > top)
                    rows.top[rows.count] = top, rows.bottom[rows.count++] = std::min(bottom, hiddenTop);
                if (hiddenBottom < bottom)
                    rows.top[rows.count] = std::max(top, hiddenBottom), rows.bottom[rows.count++] = bottom;
            } else if (top < bottom) {
                rows.top[0] = top, rows.bottom[0] = bottom, rows.count = 1;
            }
            if (bx == left) {
                run = rows;
            } else if (!(rows == run)) {
                // The finished run must go out before it is overwritten; it ends where this band
                // begins.
                emit(bx);
                run = rows, runLeft = bx;
            }
        }
        // No later band flushes the last run, so it is closed here at the right edge.
        emit(right);
    }
    if (!indices.empty())
        ctx.canvas.DrawTexturedTriangles(quads.data(), static_cast<int>(quads.size()), indices.data(),
                                         static_cast<int>(indices.size()), texture);
}

}  // namespace qv
