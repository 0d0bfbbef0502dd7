#include "engine/render/shape_renderer.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/render/art_cache.h"
#include "engine/render/screen_cover.h"
#include "engine/render/vector_canvas.h"
#include "render/art_blit.h"

namespace qv {
namespace {

// Rows of the screen beyond its edges that a cached picture keeps, so a layer that bobs a little does not
// redraw.
constexpr int CACHE_MARGIN_PIXELS = 8;

void Mix(uint64_t& h, const void* data, size_t size) {
    const auto* p = static_cast<const unsigned char*>(data);
    for (size_t i = 0; i < size; ++i) h = (h ^ p[i]) * 1099511628211ULL;
}
void Mix(uint64_t& h, float v) {
    Mix(h, &v, sizeof v);
}
void Mix(uint64_t& h, Color c) {
    Mix(h, c.r), Mix(h, c.g), Mix(h, c.b), Mix(h, c.a);
}
void Mix(uint64_t& h, Vec2 v) {
    Mix(h, v.x), Mix(h, v.y);
}

// Everything of the shapes that shows in the picture.
uint64_t HashShapes(const std::vector<Shape>& shapes) {
    uint64_t h = 1469598103934665603ULL;
    for (const Shape& s : shapes) {
        const int kind = static_cast<int>(s.kind), fill = static_cast<int>(s.fill.kind);
        Mix(h, &kind, sizeof kind);
        Mix(h, &fill, sizeof fill);
        for (Vec2 p : s.points) Mix(h, p);
        Mix(h, s.center), Mix(h, s.radius), Mix(h, s.size), Mix(h, s.cornerRadius), Mix(h, s.rotation);
        Mix(h, s.fill.color), Mix(h, s.fill.color2), Mix(h, s.fill.from), Mix(h, s.fill.to);
        Mix(h, s.outlineColor), Mix(h, s.outlineWidth), Mix(h, s.opacity), Mix(h, s.shadowColor);
        Mix(h, s.shadowOffset), Mix(h, s.shadowSoftness);
        const unsigned char flags = (s.closed ? 1 : 0) | (s.visible ? 2 : 0);
        Mix(h, &flags, 1);
    }
    return h;
}

// Upright rectangles all of the same width, each filled with one colour or a gradient running straight
// down, with no outline or shadow (a sky in bands): every column of the picture is the same one.
bool SameInEveryColumn(const std::vector<Shape>& shapes, float& left, float& right) {
    bool first = true;
    for (const Shape& s : shapes) {
        if (!s.visible) continue;
        if (s.kind != ShapeKind::Polygon || s.points.size() != 4 || s.shadowColor.a > 0.0f ||
            (s.outlineWidth > 0.0f && s.outlineColor.a > 0.0f))
            return false;
        if (s.fill.kind == FillKind::Radial ||
            (s.fill.kind == FillKind::Linear && s.fill.from.x != s.fill.to.x))
            return false;
        float x0 = s.points[0].x, x1 = x0, y0 = s.points[0].y, y1 = y0;
        for (Vec2 p : s.points)
            x0 = std::min(x0, p.x), x1 = std::max(x1, p.x), y0 = std::min(y0, p.y), y1 = std::max(y1, p.y);
        for (Vec2 p : s.points)
            if ((p.x != x0 && p.x != x1) || (p.y != y0 && p.y != y1)) return false;
        if (x0 >= x1 || y0 >= y1) return false;
        if (first) {
            left = x0, right = x1, first = false;
        } else if (x0 != left || x1 != right) {
            return false;
        }
    }
    return !first;
}

}  // namespace

void DrawShapes(const WorldRenderer& renderer, const std::vector<Shape>& shapes, RenderContext& ctx) {
    ctx.canvas.SetTransform(ctx.worldToScreen * renderer.LocalToWorld());
    ctx.canvas.SetTint(renderer.color);
    for (const Shape& shape : shapes) ctx.canvas.DrawShape(shape);
    ctx.canvas.SetTint(Color::White());
}

bool ShapesBounds(const std::vector<Shape>& shapes, Rect2& out) {
    bool any = false;
    for (const Shape& shape : shapes) {
        if (!shape.visible) continue;
        Rect2 r = shape.LocalBounds();
        if (!any) {
            out = r;
            any = true;
        } else {
            out.Include(r.min);
            out.Include(r.max);
        }
    }
    if (!any) out = {};
    return true;  // no visible shape: an empty rectangle at the origin, culled almost always
}

void ShapeRenderer::Draw(RenderContext& ctx) {
    if (cacheAsTexture && DrawCached(ctx)) return;
    DrawShapes(*this, shapes, ctx);
}

bool ShapeRenderer::Place(const RenderContext& ctx, Placement& p) const {
    const Affine2 m = ctx.worldToScreen * LocalToWorld();
    if (std::fabs(m.b) > 1e-6f || std::fabs(m.c) > 1e-6f || m.a <= 0.0f || m.d >= 0.0f) return false;
    Rect2 local;
    if (!ShapesBounds(shapes, local)) return false;
    // A pixel more all round for the feathered rims.
    local = local.Expanded(1.0f / m.a);
    const float left = m.a * local.min.x + m.tx, top = m.d * local.max.y + m.ty;
    const float bottom = m.d * local.min.y + m.ty;
    const int screenH = ctx.painter.height();
    // The texture covers the art's whole width (it scrolls by) and only the rows of the screen it reaches.
    const int rowTop = static_cast<int>(std::floor(std::max(top, static_cast<float>(-CACHE_MARGIN_PIXELS))));
    const int rowBottom =
        static_cast<int>(std::ceil(std::min(bottom, static_cast<float>(screenH + CACHE_MARGIN_PIXELS))));
    p.width = static_cast<int>(std::ceil(m.a * (local.max.x - local.min.x))) + 1;
    p.height = std::max(0, rowBottom - rowTop);
    if (p.width > 8192 || p.height > 8192) return false;
    p.toScreen = m;
    p.local = local;
    // On whole pixels: tiles of the same art at any x share the texture, and blits stay sharp.
    p.originY = std::round(m.ty) - static_cast<float>(rowTop);
    p.key = HashShapes(shapes);
    Mix(p.key, color), Mix(p.key, m.a), Mix(p.key, m.d), Mix(p.key, p.originY), Mix(p.key, local.min.x);
    Mix(p.key, &p.height, sizeof p.height);
    p.x = static_cast<int>(std::lround(left));
    p.y = rowTop;
    // A sky is kept as one column of texels and stretched: the same picture from 1/2912 of the memory. Its
    // sides are left sharp, on whole pixels: the tiles of a sky overlap, so a side only ever lies on its
    // neighbour, which is the same colour there.
    float sideLeft = 0.0f, sideRight = 0.0f;
    if (SameInEveryColumn(shapes, sideLeft, sideRight)) {
        p.column = true;
        p.x = static_cast<int>(std::lround(m.a * sideLeft + m.tx));
        p.width = static_cast<int>(std::lround(m.a * sideRight + m.tx)) - p.x;
        p.local.min.x = 0.5f * (sideLeft + sideRight);  // the column drawn is the middle one
        const unsigned char column = 1;
        Mix(p.key, &column, 1);
    }
    return true;
}

void ShapeRenderer::AddCover(RenderContext& ctx, ScreenCover& cover) {
    if (!cacheAsTexture) return;
    Placement& p = covered_;
    coveredMap_ = ctx.worldToScreen * LocalToWorld();
    coveredColor_ = color;
    coveredScreenHeight_ = ctx.painter.height();
    coveredPlaced_ = Place(ctx, p);
    haveCovered_ = true;
    if (!coveredPlaced_ || p.height <= 0 || p.width <= 0) return;
    if (ctx.art.Find(p.key, p.textureWidth(), p.height) == kNoTexture) return;
    const ArtOpacity* o = ctx.art.Opacity(p.key);
    if (!o) return;
    const int x0 = std::max(0, p.x), x1 = std::min(cover.width(), p.x + p.width);
    for (int x = x0; x < x1; ++x) {
        const int c = p.column ? 0 : x - p.x;
        cover.Add(x, p.y + o->solidTop[c], p.y + o->solidBottom[c]);
    }
}

bool ShapeRenderer::DrawCached(RenderContext& ctx) {
    Placement p;
    const Affine2 m = ctx.worldToScreen * LocalToWorld();
    const bool same = haveCovered_ && std::memcmp(&m, &coveredMap_, sizeof m) == 0 &&
                      std::memcmp(&color, &coveredColor_, sizeof color) == 0 &&
                      ctx.painter.height() == coveredScreenHeight_;
    haveCovered_ = false;
    if (same) {
        if (!coveredPlaced_) return false;
        p = covered_;
    } else if (!Place(ctx, p)) {
        return false;
    }
    if (p.height <= 0 || p.width <= 0) return true;  // nothing of it on the screen
    ctx.canvas.Flush();
    const TextureId texture = ctx.art.Get(p.key, p.textureWidth(), p.height, [&](Painter&) {
        const Affine2& m = p.toScreen;
        // A column: the middle of the art lands on the texel's centre, its sides far outside.
        const float shift = p.column ? 0.5f : 0.0f;
        const Affine2 inTexture{m.a, 0.0f, 0.0f, m.d, shift - m.a * p.local.min.x, p.originY};
        ctx.canvas.SetTransform(inTexture);
        ctx.canvas.SetTint(color);
        for (const Shape& shape : shapes) ctx.canvas.DrawShape(shape);
        ctx.canvas.SetTint(Color::White());
        ctx.canvas.Flush();
    });
    if (texture == kNoTexture) return false;
    // Blits trimmed to what shows only when the render system leaves hidden art out.
    const ArtOpacity* opacity = ctx.hidden ? ctx.art.Opacity(p.key) : nullptr;
    BlitVisible(ctx, texture, p.x, p.y, p.width, p.height, opacity, ctx.hidden, p.column);
    return true;
}

bool ShapeRenderer::LocalBounds(Rect2& out) const {
    return ShapesBounds(shapes, out);
}

}  // namespace qv
