// Vector shapes drawn with their object: polygons, circles, rounded rectangles and lines, listed in data.
#pragma once

#include <vector>

#include "engine/render/shape.h"
#include "engine/render/world_renderer.h"

namespace qv {

class ShapeRenderer : public WorldRenderer {
  public:
    std::vector<Shape> shapes;  // drawn first to last
    // Large art that does not change (background layers): drawn once into a texture at the screen's scale
    // and blitted on whole pixels from then on, again when the zoom, the window or the shapes change. Only
    // while the renderer is upright and unflipped; otherwise it is drawn as usual.
    bool cacheAsTexture = false;

    template <class F>
    static void Reflect(F& f) {
        ReflectRenderer(f);
        f.Field("shapes", &ShapeRenderer::shapes);
        f.Field("cacheAsTexture", &ShapeRenderer::cacheAsTexture);
    }

    void Draw(RenderContext& ctx) override;
    bool LocalBounds(Rect2& out) const override;

  private:
    bool DrawCached(RenderContext& ctx);
};

// Draws a list of shapes through the renderer's transform and colour (shared by shape and sprite renderers).
void DrawShapes(const WorldRenderer& renderer, const std::vector<Shape>& shapes, RenderContext& ctx);
bool ShapesBounds(const std::vector<Shape>& shapes, Rect2& out);

}  // namespace qv
