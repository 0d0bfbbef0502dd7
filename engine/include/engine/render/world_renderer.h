// Something drawn in the world: the base of shape, sprite, strip and particle renderers. The render system
// gathers the enabled ones of every scene, culls those outside the camera's view and draws the rest by
// drawing layer (DRAWING_LAYERS), then orderInLayer, then scene order.
#pragma once

#include <string>

#include "engine/component.h"
#include "engine/reflection.h"
#include "engine/render/geometry.h"

namespace qv {

class ArtCache;
class Camera;
class Painter;
class ScreenCover;
class TextureCache;
class VectorCanvas;

struct RenderContext {
    Painter& painter;
    VectorCanvas& canvas;
    TextureCache& textures;
    const Camera& camera;
    Affine2 worldToScreen;
    Rect2 visibleWorld;
    ArtCache& art;
    // What the renderers drawn after this one paint opaque (null when unknown): a renderer may leave out
    // what lies under it.
    const ScreenCover* hidden = nullptr;
};

class WorldRenderer : public Component {
  public:
    std::string drawingLayer = "Default";
    int orderInLayer = 0;
    Color color = Color::White();  // multiplied into the art (the sprite colour; alpha fades it)
    bool flipX = false;
    bool flipY = false;

    // Declares the fields every renderer shares; each renderer's Reflect calls it first.
    template <class T>
    static void ReflectRenderer(Fields<T>& f) {
        f.Field("drawingLayer", static_cast<std::string T::*>(&WorldRenderer::drawingLayer));
        f.Field("orderInLayer", static_cast<int T::*>(&WorldRenderer::orderInLayer));
        f.Field("color", static_cast<Color T::*>(&WorldRenderer::color));
        f.Field("flipX", static_cast<bool T::*>(&WorldRenderer::flipX));
        f.Field("flipY", static_cast<bool T::*>(&WorldRenderer::flipY));
    }

    // Draws through ctx.canvas (batched) or ctx.painter (after flushing the canvas).
    virtual void Draw(RenderContext& ctx) = 0;
    // Adds to `cover` the pixels this renderer paints wholly opaque this frame, where it knows them (it may
    // add less than it paints, never more).
    virtual void AddCover(RenderContext& /*ctx*/, ScreenCover& /*cover*/) {}
    // Whether the renderer leaves out what ctx.hidden covers (the render system gathers it only for those).
    virtual bool SkipsHidden() const { return false; }
    // The local rectangle the renderer paints; false when unknown (never culled).
    virtual bool LocalBounds(Rect2& /*out*/) const { return false; }

    // Local units to world: the object's world transform with the flips, narrowed by cos(rotation.y) for
    // art turned about the vertical axis (a bike turning round, a coin spinning).
    Affine2 LocalToWorld() const;
    // The world rectangle the renderer paints, or false when unknown.
    bool WorldBounds(Rect2& out) const;
};

}  // namespace qv
