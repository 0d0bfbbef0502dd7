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
    void AddCover(RenderContext& ctx, ScreenCover& cover) override;
    bool SkipsHidden() const override { return cacheAsTexture; }
    bool LocalBounds(Rect2& out) const override;

  private:
    // Where the cached picture goes this frame: its texture's key and size, and its top-left pixel.
    struct Placement {
        Affine2 toScreen;
        Rect2 local;
        uint64_t key = 0;
        int width = 0, height = 0;
        int x = 0, y = 0;
        float originY = 0.0f;
        // The art is the same in every column (a sky): the texture holds one, stretched over `width`.
        bool column = false;
        int textureWidth() const { return column ? 1 : width; }
    };
    // False when the art cannot be cached this frame (turned, flipped, too large): it is drawn directly.
    // A placement of no height has nothing on the screen.
    bool Place(const RenderContext& ctx, Placement& out) const;
    bool DrawCached(RenderContext& ctx);

    // The placement AddCover worked out, for the draw that follows it in the same frame (the shapes cannot
    // change in between): hashing large art twice a frame is left out.
    Placement covered_;
    Affine2 coveredMap_;
    Color coveredColor_;
    int coveredScreenHeight_ = 0;
    bool coveredPlaced_ = false;
    bool haveCovered_ = false;
};

// Draws a list of shapes through the renderer's transform and colour (shared by shape and sprite renderers).
void DrawShapes(const WorldRenderer& renderer, const std::vector<Shape>& shapes, RenderContext& ctx);
bool ShapesBounds(const std::vector<Shape>& shapes, Rect2& out);

}  // namespace qv
