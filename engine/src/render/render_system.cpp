/*
 * Draws a frame: every enabled camera's view of the scenes first, then the screen overlays on top.
 * For each camera it gathers the visible renderers into entries_, sorts them back to front and,
 * when skipHidden is set, walks them front to back to learn what opaque art hides before drawing.
 * DrawView paints another world into a rectangle through the same gathering and drawing steps.
 * These steps share entries_, so a view must be finished before the next one is gathered.
 */
#include "engine/render/render_system.h"

#include <algorithm>
#include <cmath>

#include "engine/object.h"
#include "engine/render/camera.h"
#include "engine/render/drawing_layers.h"
#include "engine/render/painter.h"
#include "engine/render/screen_overlay.h"
#include "engine/render/world_renderer.h"

namespace qv {

RenderSystem::RenderSystem(Painter& painter)
    : painter_(painter), textures_(painter), art_(painter), canvas_(painter) {
    canvas_.SetPixelSnapping(false);
}

RenderSystem::~RenderSystem() = default;

void RenderSystem::Render(Engine& engine) {
    drawn_ = culled_ = 0;
    painter_.ResetStats();
    painter_.SetClip(0, 0, 0, 0);

    const std::vector<Camera*> cameras = Camera::Enabled(engine);
    if (!drawing) {
        // Cameras still learn the screen size while drawing is off, so conversions that depend on
        // it keep working.
        for (Camera* cam : cameras) cam->SetScreenSize(painter_.width(), painter_.height());
        return;
    }
    // Clearing is otherwise left to the cameras, so without one the old picture would remain.
    if (cameras.empty()) painter_.Clear(emptyColor);
    for (Camera* cam : cameras) DrawCamera(engine, *cam);

    std::vector<ScreenOverlay*> overlays;
    for (auto& system : engine.systems())
        if (auto* overlay = dynamic_cast<ScreenOverlay*>(system.get())) overlays.push_back(overlay);
    // Stable, so overlays of equal order keep the order of their systems.
    std::stable_sort(overlays.begin(), overlays.end(), [](ScreenOverlay* a, ScreenOverlay* b) {
        return a->overlayOrder() < b->overlayOrder();
    });
    for (ScreenOverlay* overlay : overlays) {
        overlay->DrawOverlay(painter_);
        // Keeps a clip set by one overlay from cutting off the next.
        painter_.SetClip(0, 0, 0, 0);
    }
    art_.EndFrame();
}

void RenderSystem::DrawCamera(Engine& engine, Camera& camera) {
    // Has to precede the gathering, which culls against the camera's visible rectangle.
    camera.SetScreenSize(painter_.width(), painter_.height());
    GatherRenderers(engine, camera);
    const float w = static_cast<float>(painter_.width()), h = static_cast<float>(painter_.height());
    if (!skipHidden) {
        if (camera.clearBackground) {
            painter_.Clear(camera.backgroundColor);
            if (camera.backgroundGradient) FillSky(camera, {{0.0f, 0.0f}, {w, h}}, h);
        }
        DrawRenderers(camera, {}, false);
        return;
    }
    RenderContext ctx{painter_, canvas_, textures_, camera, camera.WorldToScreen(), camera.VisibleWorldRect(),
                      art_};
    FindCover(ctx);
    if (camera.clearBackground) {
        // Only the rows above what covers every column are cleared and filled with the sky.
        const int below = cover_.CoveredBelow();
        if (below >= painter_.height()) {
            painter_.Clear(camera.backgroundColor);
        } else {
            painter_.ClearCovered(camera.backgroundColor);
            if (below > 0 && !camera.backgroundGradient)
                painter_.FillRect(0.0f, 0.0f, w, static_cast<float>(below),
                                  camera.backgroundColor.WithAlpha(1.0f));
        }
        // The whole screen is passed as the area so the gradient keeps its place; only the rows
        // drawn shrink as the cover rises.
        if (camera.backgroundGradient && below > 0)
            FillSky(camera, {{0.0f, 0.0f}, {w, h}}, static_cast<float>(below));
    }
    DrawRenderers(camera, {}, true);
}

// Refills entries_, so it must not be called from a renderer's Draw, while DrawRenderers is still
// walking that list. An overlay may call it.
void RenderSystem::DrawView(const Engine& world, Camera& camera, const Rect2& screenRect) {
    const int w = static_cast<int>(std::lround(screenRect.width()));
    const int h = static_cast<int>(std::lround(screenRect.height()));
    if (w <= 0 || h <= 0 || !drawing) return;
    camera.SetScreenSize(w, h);
    // Shapes already queued belong outside the rectangle and must be painted before the clip
    // changes.
    canvas_.Flush();
    painter_.SetClip(screenRect.min.x, screenRect.min.y, screenRect.width(), screenRect.height());
    if (camera.clearBackground) {
        painter_.FillRect(screenRect.min.x, screenRect.min.y, screenRect.width(), screenRect.height(),
                          camera.backgroundColor.WithAlpha(1.0f));
        if (camera.backgroundGradient) FillSky(camera, screenRect, screenRect.height());
    }
    GatherRenderers(world, camera);
    // Moves the camera's pixels, which start at 0, to the rectangle's corner. Cover is left out
    // because it is measured in rows and columns of the full screen.
    DrawRenderers(camera, Affine2::Translate(screenRect.min), false);
    painter_.SetClip(0, 0, 0, 0);
}

void RenderSystem::FillSky(const Camera& camera, const Rect2& area, float rowsBelow) {
    // Bands a few pixels high: finer than the colour steps of a sky, and one rectangle fill each.
    const int h = static_cast<int>(area.height()), band = 3;
    const int shown = std::min(h, static_cast<int>(std::ceil(rowsBelow)));
    for (int y = 0; y < shown; y += band) {
        // Takes the colour at the band's middle: the first band of a sky 300 high uses 1.5 / 300 =
        // 0.005.
        const float t = (y + band * 0.5f) / static_cast<float>(h);
        painter_.FillRect(area.min.x, area.min.y + static_cast<float>(y), area.width(),
                          static_cast<float>(std::min(band, h - y)),
                          Lerp(camera.backgroundColor, camera.backgroundColor2, t).WithAlpha(1.0f));
    }
}

void RenderSystem::GatherRenderers(const Engine& world, const Camera& camera) {
    entries_.clear();
    int sequence = 0;
    const Rect2 view = camera.VisibleWorldRect();
    for (auto& scene : world.scenes()) {
        found_.clear();
        for (auto& root : scene->roots())
            if (root->activeSelf()) root->GetComponentsInChildren(found_);
        for (WorldRenderer* r : found_) {
            // The root check above says nothing about children, which can be inactive or disabled
            // on their own.
            if (!r->isActiveAndEnabled()) continue;
            // Layer 3 tests bit 8 of the mask; the & 31 keeps the shift within the mask's width.
            if (!(camera.cullingMask & (1u << (r->object().layer() & 31)))) continue;
            Rect2 bounds;
            // A renderer that reports no bounds is kept and has to cull for itself, as world-space
            // particles do.
            if (r->WorldBounds(bounds) && !bounds.Overlaps(view)) {
                ++culled_;
                continue;
            }
            entries_.push_back({DrawingLayerOrder(r->drawingLayer), r->orderInLayer, sequence++, r});
        }
    }
    std::sort(entries_.begin(), entries_.end(), [](const Entry& a, const Entry& b) {
        if (a.layer != b.layer) return a.layer < b.layer;
        if (a.order != b.order) return a.order < b.order;
        // std::sort is not stable, so the gathering order settles ties and keeps equal entries
        // from swapping between frames.
        return a.sequence < b.sequence;
    });
}

void RenderSystem::FindCover(RenderContext& ctx) {
    cover_.Reset(painter_.width(), painter_.height());
    hiddenOf_.assign(entries_.size(), -1);
    size_t used = 0;
    // Goes from the frontmost entry back, so cover_ holds only what will be painted over the
    // current one.
    for (size_t i = entries_.size(); i-- > 0;) {
        WorldRenderer* r = entries_[i].renderer;
        if (r->SkipsHidden()) {
            if (used == hidden_.size()) hidden_.emplace_back();
            // The copy is taken before the renderer adds its own cover, or it would count as
            // hidden by itself. Slots are reused between frames and referred to by index, since
            // the vector may move as it grows.
            hidden_[used] = cover_;
            hiddenOf_[i] = static_cast<int>(used++);
        }
        r->AddCover(ctx, cover_);
    }
}

void RenderSystem::DrawRenderers(const Camera& camera, const Affine2& place, bool withCover) {
    RenderContext ctx{
        painter_, canvas_, textures_, camera, place * camera.WorldToScreen(), camera.VisibleWorldRect(),
        art_};
    for (size_t i = 0; i < entries_.size(); ++i) {
        // Without cover, hiddenOf_ may still belong to another list, so it is not read.
        const int hidden = withCover ? hiddenOf_[i] : -1;
        ctx.hidden = hidden >= 0 ? &hidden_[hidden] : nullptr;
        entries_[i].renderer->Draw(ctx);
        ++drawn_;
    }
    canvas_.SetTransform({});
    // Paints what the canvas still holds before an overlay or another camera draws.
    canvas_.Flush();
}

}  // namespace qv
