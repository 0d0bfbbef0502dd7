// Vector shapes drawn with their object: polygons, circles, rounded rectangles and lines, listed in data.
#pragma once

#include <vector>

#include "engine/render/shape.h"
#include "engine/render/world_renderer.h"

namespace qv {

class ShapeRenderer : public WorldRenderer {
  public:
    std::vector<Shape> shapes;  // drawn first to last

    static void Reflect(Fields<ShapeRenderer>& f) {
        ReflectRenderer(f);
        f.Field("shapes", &ShapeRenderer::shapes);
    }

    void Draw(RenderContext& ctx) override;
    bool LocalBounds(Rect2& out) const override;
};

// Draws a list of shapes through the renderer's transform and colour (shared by shape and sprite renderers).
void DrawShapes(const WorldRenderer& renderer, const std::vector<Shape>& shapes, RenderContext& ctx);
bool ShapesBounds(const std::vector<Shape>& shapes, Rect2& out);

}  // namespace qv
