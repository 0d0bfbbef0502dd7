/*
 * Draws a chain of points as a textured strip of ground, with an optional coloured fill of earth
 * below it. Draw finds the visible run of segments, lays the earth, then cuts the strip at tile
 * boundaries and draws it with a texture that StripPattern paints on the CPU and the texture cache
 * holds under the pattern's key. AddCover takes the same visible run and reports the screen
 * columns that opaque earth fills. Both bring the view into the strip's own space, where y points
 * up and the strip's body hangs below its points.
 */
#include "engine/render/strip_renderer.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/render/camera.h"
#include "engine/render/color_gradient.h"
#include "engine/render/screen_cover.h"
#include "engine/render/texture_cache.h"
#include "engine/render/vector_canvas.h"

namespace qv {
namespace {

constexpr int TILE_WIDTH = 128;  // texels along the chain per tile
constexpr int TILE_HEIGHT = 64;  // texels across the strip

// Unsigned arithmetic wraps on overflow, so the same cell and seed give the same value on every
// run and a pattern can be painted again identically.
uint32_t Hash(uint32_t x, uint32_t y, uint32_t seed) {
    uint32_t h = x * 374761393u + y * 668265263u + seed * 2246822519u;
    h = (h ^ (h >> 13)) * 1274126177u;
    return h ^ (h >> 16);
}

float Hash01(uint32_t x, uint32_t y, uint32_t seed) {
    // The low 24 bits fit a float exactly, so the result runs from 0 to 1 with both ends possible.
    return static_cast<float>(Hash(x, y, seed) & 0xffffff) / static_cast<float>(0xffffff);
}

// Smooth 1D noise that repeats every `period` lattice cells, so tiles join without a seam.
float PeriodicNoise(float x, int period, uint32_t seed) {
    float fl = std::floor(x);
    int i0 = static_cast<int>(fl), i1 = i0 + 1;
    float t = x - fl;
    // Smoothstep: the slope is zero at both ends, so neighbouring cells join without a kink. A t
    // of 0.25 becomes 0.0625 * 2.5 = 0.156.
    t = t * t * (3.0f - 2.0f * t);
    // The second modulo brings negative cells into range: with a period of 21, cell -1 reads cell
    // 20. The period must be above zero.
    auto at = [&](int i) { return Hash01(static_cast<uint32_t>(((i % period) + period) % period), 0, seed); };
    return LerpF(at(i0), at(i1), t);
}

Color Shade(Color c, float k) {
    return {Clamp01(c.r * k), Clamp01(c.g * k), Clamp01(c.b * k), c.a};
}

}  // namespace

std::string StripPattern::Key() const {
    // The key has to name everything Generate reads, or two different patterns would share one
    // texture. Three decimals are finer than the 8-bit step of about 0.0039 that the pixels can
    // hold.
    char buf[160];
    std::snprintf(buf, sizeof buf, "strip:%d:%d:%.3f,%.3f,%.3f,%.3f:%.3f,%.3f,%.3f,%.3f:%.3f,%.3f,%.3f,%.3f",
                  static_cast<int>(kind), seed, top.r, top.g, top.b, top.a, base.r, base.g, base.b, base.a,
                  accent.r, accent.g, accent.b, accent.a);
    return buf;
}

void StripPattern::Generate(int w, int h, std::vector<uint8_t>& rgba) const {
    rgba.assign(static_cast<size_t>(w) * h * 4, 0);
    const uint32_t s = static_cast<uint32_t>(seed);
    auto put = [&](int x, int y, Color c) {
        uint8_t* p = &rgba[(static_cast<size_t>(y) * w + x) * 4];
        p[0] = static_cast<uint8_t>(std::lround(Clamp01(c.r) * 255));
        p[1] = static_cast<uint8_t>(std::lround(Clamp01(c.g) * 255));
        p[2] = static_cast<uint8_t>(std::lround(Clamp01(c.b) * 255));
        p[3] = static_cast<uint8_t>(std::lround(Clamp01(c.a) * 255));
    };
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            // Needs h above 1. With the 64 rows Draw asks for, row 0 gives 0 and row 63 gives 1.
            float v = static_cast<float>(y) / static_cast<float>(h - 1);  // 0 at the surface
            float grain = Hash01(x, y, s) * 0.08f - 0.04f;
            Color c = base;
            switch (kind) {
                case StripPatternKind::Grass: {
                    // A grass band with a ragged lower edge of blades over earth that darkens with depth.
                    float edge = 0.22f + 0.1f * PeriodicNoise(x / 6.0f, w / 6, s) +
                                 0.06f * (Hash01(x, 7, s) > 0.6f ? 1.0f : 0.0f);
                    // edge lies between 0.22 and 0.38, so at 64 rows the turf ends somewhere
                    // between rows 14 and 24. About four columns in ten get the extra 0.06 that
                    // makes a blade.
                    if (v < edge) {
                        c = Shade(top, 1.08f - 0.25f * v / edge + grain);
                    } else {
                        c = Shade(base, 1.0f - 0.25f * v + grain);
                        if (v < edge + 0.05f) c = Shade(base, 0.7f);  // the shadow under the turf
                    }
                    break;
                }
                case StripPatternKind::Stripes: {
                    // Diagonal bands 16 texels wide. A tile of 128 texels shifts the band number
                    // by 8, an even count, so the colours match where tiles meet.
                    bool band = ((x + y) / 16) % 2 == 0;
                    c = Shade(band ? top : base, 1.0f + grain * 0.5f);
                    // Borders painted over the stripes: at 64 rows, rows 0 to 5 and 58 to 63.
                    if (v < 0.08f || v > 0.92f) c = accent;
                    break;
                }
                case StripPatternKind::Planks: {
                    int board = x / 32;
                    float tone = 0.92f + 0.16f * Hash01(board, 3, s);
                    // Grain lines repeat about every 14 rows (2 * pi / 0.45), bent by up to 8 rows
                    // of noise. Seeding by board makes the lines break at each joint.
                    float ring =
                        0.06f * std::sin((y + 8.0f * PeriodicNoise(x / 9.0f, w / 9, s + board)) * 0.45f);
                    c = Shade(base, tone + ring + grain);
                    if (x % 32 < 2) c = accent;
                    // The later tests win: the lit top edge and the dark underside run unbroken
                    // across the joints between boards.
                    if (v < 0.1f) c = Shade(top, 1.0f + grain);
                    if (v > 0.9f) c = Shade(base, 0.7f);
                    break;
                }
                case StripPatternKind::Checker: {
                    // A 128 by 64 tile holds four squares by two, and four is even, so the checks
                    // continue from one tile to the next.
                    bool odd = ((x / 32) + (y / 32)) % 2 == 1;
                    c = Shade(odd ? top : base, 1.0f + grain * 0.3f);
                    break;
                }
                case StripPatternKind::Rock: {
                    // The y terms pull the two noises in opposite directions from row to row, so
                    // the blotches slant instead of standing as columns. The halves keep n between
                    // 0 and 1.
                    float n = PeriodicNoise(x / 11.0f + y * 0.31f, w / 11 + 1, s) * 0.5f +
                              PeriodicNoise(x / 5.0f - y * 0.17f, w / 5 + 1, s + 9) * 0.5f;
                    c = n > 0.62f ? Shade(accent, 0.9f + grain) : Shade(base, 0.95f - 0.2f * v + grain);
                    if (v < 0.07f) c = Shade(top, 1.0f + grain);
                    break;
                }
            }
            put(x, y, c);
        }
    if (kind == StripPatternKind::Grass) {
        // Pebbles in the earth; placed with wrap-around so the tile stays seamless.
        for (int i = 0; i < 14; ++i) {
            // Centres lie between 45% and 95% of the height and radii between 1.5 and 4. At 64
            // rows the highest pebble starts near row 25, just under the deepest turf edge.
            float cx = Hash01(i, 11, s) * w, cy = h * (0.45f + 0.5f * Hash01(i, 12, s));
            float r = 1.5f + 2.5f * Hash01(i, 13, s);
            for (int y = std::max(0, static_cast<int>(cy - r - 1));
                 y < std::min(h, static_cast<int>(cy + r + 2)); ++y)
                for (int dx = static_cast<int>(-r - 1); dx <= static_cast<int>(r + 1); ++dx) {
                    // Adding w before the modulo keeps it positive: a centre at column 2 with dx
                    // of -4 lands on column 126.
                    int x = (static_cast<int>(cx) + dx + w) % w;
                    float d =
                        std::hypot(static_cast<float>(dx) + 0.5f - (cx - std::floor(cx)), y + 0.5f - cy);
                    // Lit from above: the shade runs from about 1.25 at the top of a pebble to
                    // 0.75 at its bottom.
                    if (d < r) put(x, y, Shade(accent, 1.0f + 0.25f * (cy - y) / r));
                }
        }
    }
}

bool StripRenderer::LocalBounds(Rect2& out) const {
    if (points.empty()) return false;
    out = {points[0], points[0]};
    for (const Vec2& p : points) out.Include(p);
    out = out.Expanded(thickness);
    // min.y is now the lowest point less thickness, so taking off fillDepth gives the same floor
    // that VisibleSegments works out.
    out.min.y -= fillDepth;
    return true;
}

bool StripRenderer::VisibleSegments(const Rect2& view, float& lowest, float& floorY, int& first,
                                    int& last) const {
    const int n = static_cast<int>(points.size());
    // Needs at least one point. The minimum covers the whole chain, not just the part in view, so
    // the floor and the colour gradient stay put while the view scrolls.
    lowest = points[0].y;
    for (const Vec2& p : points) lowest = std::min(lowest, p.y);
    floorY = lowest - thickness - fillDepth;
    // The first and last segments that reach into the view, by their bounding boxes.
    first = last = -1;
    for (int i = 0; i + 1 < n; ++i) {
        Vec2 a = points[i], b = points[i + 1];
        Rect2 seg{{std::min(a.x, b.x), std::min(a.y, b.y) - thickness},
                  {std::max(a.x, b.x), std::max(a.y, b.y)}};
        // With earth below, a segment counts as visible even when the view shows nothing but its
        // depths.
        if (fillDepth > 0) seg.min.y = floorY;
        if (!seg.Overlaps(view)) continue;
        if (first < 0) first = i;
        // The result is one unbroken run, so a segment outside the view that lies between two
        // visible ones is drawn too.
        last = i;
    }
    return first >= 0;
}

void StripRenderer::AddCover(RenderContext& ctx, ScreenCover& cover) {
    // The earth below the surface is opaque from the surface down to the floor, when its colours are.
    const Color fillTop = Multiply(fillColor, color), fillBottom = Multiply(fillColor2, color);
    if (points.size() < 2 || tileLength <= 0.0f || fillDepth <= 0.0f || fillTop.a < 1.0f ||
        fillBottom.a < 1.0f)
        return;
    const Affine2 toWorld = LocalToWorld();
    const Affine2 toPixels = ctx.worldToScreen * toWorld;
    // Only an upright strip, whose earth hangs straight down the screen.
    if (std::fabs(toPixels.b) > 1e-6f || std::fabs(toPixels.c) > 1e-6f || toPixels.d >= 0.0f) return;
    // The margin keeps segments whose thick body reaches into the view although their points lie
    // outside it.
    const Rect2 view = ctx.visibleWorld.Transformed(toWorld.Inverse()).Expanded(thickness + 0.01f);
    float lowest = 0.0f, floorY = 0.0f;
    int first = -1, last = -1;
    if (!VisibleSegments(view, lowest, floorY, first, last)) return;
    // Screen y grows downwards, so rounding down claims less cover, never more.
    const int bottom = static_cast<int>(std::floor(toPixels.Apply({0.0f, floorY}).y));
    for (int i = first; i <= last; ++i) {
        Vec2 a = toPixels.Apply(points[i]), b = toPixels.Apply(points[i + 1]);
        if (a.x > b.x) std::swap(a, b);
        // Skips near-vertical segments, which span no column and would make the division for t
        // blow up; the negated test drops a NaN width as well.
        if (!(b.x - a.x > 1e-4f)) continue;
        // Columns whose centres the segment spans; the surface is taken a pixel and a half lower than it is,
        // so no rim the rasteriser may leave open counts as covered.
        const int x0 = std::max(0, static_cast<int>(std::ceil(a.x - 0.5f)));
        // A segment from 2.3 to 5.6 gives columns 2 to 5, whose centres are 2.5 to 5.5. The next
        // segment starts at column 6, so neighbours share no column.
        const int x1 = std::min(cover.width(), static_cast<int>(std::ceil(b.x - 0.5f)));
        for (int x = x0; x < x1; ++x) {
            const float t = (static_cast<float>(x) + 0.5f - a.x) / (b.x - a.x);
            const float surface = a.y + (b.y - a.y) * Clamp01(t);
            cover.Add(x, static_cast<int>(std::floor(surface)) + 2, bottom);
        }
    }
}

void StripRenderer::Draw(RenderContext& ctx) {
    const int n = static_cast<int>(points.size());
    if (n < 2 || tileLength <= 0.0f) return;
    const Affine2 toWorld = LocalToWorld();
    const Affine2 toPixels = ctx.worldToScreen * toWorld;
    const Rect2 view = ctx.visibleWorld.Transformed(toWorld.Inverse()).Expanded(thickness + 0.01f);

    float lowest = 0.0f, floorY = 0.0f;
    int first = -1, last = -1;
    if (!VisibleSegments(view, lowest, floorY, first, last)) return;

    // Arc length up to the first drawn point keeps the pattern fixed to the ground as the view scrolls.
    double arc = 0.0;
    // Summed in double because the tile cuts below compare values as fine as 1e-9.
    for (int i = 0; i < first; ++i) arc += Distance(points[i], points[i + 1]);

    auto normalAt = [&](int i) {  // left of the direction of travel, mitred
        Vec2 d0 = (points[std::min(i, n - 1)] - points[std::max(i - 1, 0)]).Normalized();
        Vec2 d1 = (points[std::min(i + 1, n - 1)] - points[i]).Normalized();
        // An end point has one segment, so the missing direction is borrowed from the one it has.
        if (i == 0) d0 = d1;
        if (i == n - 1) d1 = d0;
        Vec2 n0{-d0.y, d0.x}, n1{-d1.y, d1.x};
        Vec2 m = (n0 + n1).Normalized();
        // When the chain doubles back on itself the two normals cancel and leave no direction, so
        // the outgoing one is used.
        if (m.LengthSquared() < 1e-12f) m = n1;
        // Dividing by the cosine of half the turn keeps the strip equally thick on both sides of a
        // corner: a right angle gives 0.707 and a length of 1.41. The floor of 0.4 stops sharp
        // corners at 2.5 times the thickness.
        float c = std::max(Dot(m, n1), 0.4f);
        return m / c;
    };

    const Color tint = color;
    const float featherPx = VectorCanvas::FEATHER_PIXELS;
    vertices_.clear();
    indices_.clear();
    std::vector<PaintVertex> fill;
    std::vector<int> fillIdx;

    // An upright strip (no rotation) fills its depths with rectangle bands below the lowest bottom edge
    // in view: large areas cost one rectangle fill per band instead of per-pixel triangle work.
    const bool banded = std::fabs(toPixels.b) < 1e-6f && std::fabs(toPixels.c) < 1e-6f && toPixels.d < 0.0f;
    float cutLocalY = floorY;
    if (banded) {
        cutLocalY = lowest - thickness;
        for (int i = first; i <= last + 1; ++i) cutLocalY = std::min(cutLocalY, points[i].y - thickness);
        cutLocalY = std::max(cutLocalY, floorY);
    }
    const Color fillTop = Multiply(fillColor, tint), fillBottom = Multiply(fillColor2, tint);
    auto fillAt = [&](float y) {
        // With lowest 0, thickness 1 and fillDepth 4 the floor is -5, so y = -3 gives 0.5, and all
        // heights from -1 up get the plain top colour. The triangles and the bands both take their
        // colours here, so they agree at the cut line.
        float t = Clamp01((y - floorY) / std::max(1e-4f, lowest - thickness - floorY));
        return Lerp(fillBottom, fillTop, t);
    };
    float spanMin = 1e30f, spanMax = -1e30f;

    Vec2 nA = normalAt(first);
    for (int i = first; i <= last; ++i) {
        Vec2 a = points[i], b = points[i + 1];
        // Passed on as nA for the next segment, so both share the same lower corner and no gap
        // opens at the joint.
        Vec2 nB = normalAt(i + 1);
        Vec2 ba = a - nA * thickness, bb = b - nB * thickness;
        float len = Distance(a, b);
        if (fillDepth > 0.0f) {
            // Earth from the surface down (the strip covers its top), to the cut line when the rest is
            // drawn in bands, else all the way to the floor.
            int base = static_cast<int>(fill.size());
            float bottom = banded ? cutLocalY : floorY;
            fill.push_back({toPixels.Apply(a), fillAt(a.y), {}});
            fill.push_back({toPixels.Apply(b), fillAt(b.y), {}});
            fill.push_back({toPixels.Apply({b.x, bottom}), fillAt(bottom), {}});
            fill.push_back({toPixels.Apply({a.x, bottom}), fillAt(bottom), {}});
            fillIdx.insert(fillIdx.end(), {base, base + 1, base + 3, base + 1, base + 2, base + 3});
            spanMin = std::min(spanMin, std::min(a.x, b.x));
            spanMax = std::max(spanMax, std::max(a.x, b.x));
        }
        // Cut the segment where the pattern starts a new tile, so every piece maps into one tile.
        double u0 = arc / tileLength, u1 = (arc + len) / tileLength;
        // u counts tiles along the chain. With tileLength 4, arc 6 and len 5 it runs from 1.5 to
        // 2.75, giving one piece up to 2 (texture 0.5 to 1) and another up to 2.75 (texture 0 to
        // 0.75).
        double u = u0;
        while (u < u1 - 1e-9) {
            // The nudge counts a u that rounding left just under a whole number as the start of
            // the next tile, instead of cutting a sliver.
            double tile = std::floor(u + 1e-9);
            double uEnd = std::min(u1, tile + 1.0);
            float t0 = len > 0 ? static_cast<float>((u - u0) / (u1 - u0)) : 0.0f;
            float t1 = len > 0 ? static_cast<float>((uEnd - u0) / (u1 - u0)) : 1.0f;
            float s0 = static_cast<float>(u - tile), s1 = static_cast<float>(uEnd - tile);
            Vec2 top0 = toPixels.Apply(Lerp(a, b, t0)), top1 = toPixels.Apply(Lerp(a, b, t1));
            Vec2 bot0 = toPixels.Apply(Lerp(ba, bb, t0)), bot1 = toPixels.Apply(Lerp(ba, bb, t1));
            // The feather runs outward from the surface, one pixel in screen space.
            Vec2 up0 = (top0 - bot0).Normalized() * featherPx, up1 = (top1 - bot1).Normalized() * featherPx;
            int base = static_cast<int>(vertices_.size());
            vertices_.push_back({top0, tint, {s0, 0.0f}});
            vertices_.push_back({top1, tint, {s1, 0.0f}});
            vertices_.push_back({bot1, tint, {s1, 1.0f}});
            vertices_.push_back({bot0, tint, {s0, 1.0f}});
            // The feather repeats the texture's edge row and fades alpha alone.
            vertices_.push_back({top0 + up0, tint.WithAlpha(0.0f), {s0, 0.0f}});
            vertices_.push_back({top1 + up1, tint.WithAlpha(0.0f), {s1, 0.0f}});
            indices_.insert(indices_.end(), {base, base + 1, base + 2, base, base + 2, base + 3, base + 4,
                                             base + 5, base + 1, base + 4, base + 1, base});
            // With a fill the earth already lies behind the lower edge, so a feather there is
            // needed only on a bare strip.
            if (fillDepth <= 0.0f) {
                vertices_.push_back({bot0 - up0, tint.WithAlpha(0.0f), {s0, 1.0f}});
                vertices_.push_back({bot1 - up1, tint.WithAlpha(0.0f), {s1, 1.0f}});
                indices_.insert(indices_.end(), {base + 3, base + 2, base + 7, base + 3, base + 7, base + 6});
            }
            u = uEnd;
        }
        arc += len;
        nA = nB;
    }

    // Queued before the strip, which must be painted over the earth's upper part.
    if (!fill.empty())
        ctx.canvas.AddTriangles(fill.data(), static_cast<int>(fill.size()), fillIdx.data(),
                                static_cast<int>(fillIdx.size()));
    if (banded && fillDepth > 0.0f && spanMax > spanMin) {
        // The bands go straight to the painter, so the queued triangles must be sent first to keep
        // the drawing order.
        ctx.canvas.Flush();
        float top = toPixels.Apply({0, cutLocalY}).y, bottom = toPixels.Apply({0, floorY}).y;
        float left = toPixels.Apply({spanMin, 0}).x, right = toPixels.Apply({spanMax, 0}).x;
        // Rounding up the screen leaves no gap below the triangles. Limiting all four sides to a
        // pixel beyond the screen bounds the number of bands however deep the earth goes.
        top = std::max(std::floor(top), -1.0f);
        bottom = std::min(bottom, static_cast<float>(ctx.painter.height()) + 1.0f);
        left = std::max(left, -1.0f);
        right = std::min(right, static_cast<float>(ctx.painter.width()) + 1.0f);
        const float band = 3.0f;
        for (float y = top; y < bottom; y += band) {
            float h = std::min(band, bottom - y);
            // Turns the middle of the band back into a local height. Dividing by d alone is enough
            // because an upright strip has no rotation terms.
            float localY = toPixels.d != 0.0f ? (y + h * 0.5f - toPixels.ty) / toPixels.d : floorY;
            ctx.painter.FillRect(left, y, right - left, h, fillAt(localY));
        }
    }
    // The callback runs only when the cache has no entry for this key, so scrolling repaints no
    // pixels.
    TextureId texture =
        ctx.textures.GetOrCreate(pattern.Key(), [this](int& w, int& h, std::vector<uint8_t>& px) {
            w = TILE_WIDTH;
            h = TILE_HEIGHT;
            pattern.Generate(w, h, px);
        });
    ctx.canvas.DrawTexturedTriangles(vertices_.data(), static_cast<int>(vertices_.size()), indices_.data(),
                                     static_cast<int>(indices_.size()), texture);
}

}  // namespace qv
