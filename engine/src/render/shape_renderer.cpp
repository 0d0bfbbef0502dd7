#include "engine/render/shape_renderer.h"

#include "engine/render/vector_canvas.h"

namespace qv {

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
    DrawShapes(*this, shapes, ctx);
}

bool ShapeRenderer::LocalBounds(Rect2& out) const {
    return ShapesBounds(shapes, out);
}

}  // namespace qv
