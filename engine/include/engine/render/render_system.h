// Draws the frame: for each enabled camera (lowest depth first) the world renderers of every scene, culled
// to the camera's view and sorted by drawing layer, order in layer and scene order; then every engine system
// that is also a ScreenOverlay (the interface canvases), lowest overlayOrder first.
#pragma once

#include <memory>
#include <vector>

#include "engine/engine.h"
#include "engine/render/art_cache.h"
#include "engine/render/geometry.h"
#include "engine/render/screen_cover.h"
#include "engine/render/texture_cache.h"
#include "engine/render/vector_canvas.h"

namespace qv {

class Camera;
class Painter;
class WorldRenderer;
struct RenderContext;

class RenderSystem : public EngineSystem {
  public:
    explicit RenderSystem(Painter& painter);
    ~RenderSystem() override;

    void Render(Engine& engine) override;

    Painter& painter() const { return painter_; }
    TextureCache& textures() { return textures_; }
    ArtCache& art() { return art_; }
    // Draws the scenes of another engine (a small world beside the game's, such as the reward reel's
    // preview ride) through one of its cameras into a rectangle of the screen, in pixels: the camera lays
    // out for the rectangle's size. Called while the frame is drawn (by an interface widget that shows it).
    void DrawView(const Engine& world, Camera& camera, const Rect2& screenRect);

    // What the last frame drew, for the benchmark and the debug overlay.
    int drawnRenderers() const { return drawn_; }
    int culledRenderers() const { return culled_; }

    // Colour the screen is cleared to when no camera is enabled.
    Color emptyColor = {0.05f, 0.06f, 0.08f, 1.0f};
    // Off: frames are not drawn (headless rides and tools that want no picture); cameras still learn the
    // screen size, so everything that maps world and screen points behaves as when drawing.
    bool drawing = true;
    // Art hidden under opaque art in front is left out (cached background layers blit only what shows, the
    // screen is cleared only where nothing covers it). The picture is the same either way.
    bool skipHidden = true;

  private:
    struct Entry {
        int layer;
        int order;
        int sequence;
        WorldRenderer* renderer;
    };
    void DrawCamera(Engine& engine, Camera& camera);
    // The camera's sky gradient over `area` (pixels), its rows from `rowsBelow` down left out.
    void FillSky(const Camera& camera, const Rect2& area, float rowsBelow);
    // The world renderers of `world` that `camera` sees, in drawing order, into entries_.
    void GatherRenderers(const Engine& world, const Camera& camera);
    // For each gathered renderer that leaves out hidden art, what the ones after it cover (hidden_), and
    // what all of them cover (cover_).
    void FindCover(RenderContext& ctx);
    // The gathered renderers drawn with the camera's map followed by `place`.
    void DrawRenderers(const Camera& camera, const Affine2& place, bool withCover);

    Painter& painter_;
    TextureCache textures_;
    ArtCache art_;
    VectorCanvas canvas_;
    std::vector<Entry> entries_;
    std::vector<WorldRenderer*> found_;
    ScreenCover cover_;
    std::vector<ScreenCover> hidden_;  // one for each renderer that skips hidden art, in drawing order
    std::vector<int> hiddenOf_;        // per entry, its index in hidden_ or -1
    int drawn_ = 0;
    int culled_ = 0;
};

}  // namespace qv
