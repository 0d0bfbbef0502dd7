#include "engine/render/render_system.h"

#include <algorithm>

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
        for (Camera* cam : cameras) cam->SetScreenSize(painter_.width(), painter_.height());
        return;
    }
    if (cameras.empty()) painter_.Clear(emptyColor);
    for (Camera* cam : cameras) DrawCamera(engine, *cam);

    std::vector<ScreenOverlay*> overlays;
    for (auto& system : engine.systems())
        if (auto* overlay = dynamic_cast<ScreenOverlay*>(system.get())) overlays.push_back(overlay);
    std::stable_sort(overlays.begin(), overlays.end(), [](ScreenOverlay* a, ScreenOverlay* b) {
        return a->overlayOrder() < b->overlayOrder();
    });
    for (ScreenOverlay* overlay : overlays) {
        overlay->DrawOverlay(painter_);
        painter_.SetClip(0, 0, 0, 0);
    }
    art_.EndFrame();
}

void RenderSystem::DrawCamera(Engine& engine, Camera& camera) {
    camera.SetScreenSize(painter_.width(), painter_.height());
    if (camera.clearBackground) {
        painter_.Clear(camera.backgroundColor);
        if (camera.backgroundGradient) {
            // Bands a few pixels high: finer than the colour steps of a sky, and one rectangle fill each.
            const int h = painter_.height(), band = 3;
            const float w = static_cast<float>(painter_.width());
            for (int y = 0; y < h; y += band) {
                float t = (y + band * 0.5f) / static_cast<float>(h);
                painter_.FillRect(0.0f, static_cast<float>(y), w, static_cast<float>(std::min(band, h - y)),
                                  Lerp(camera.backgroundColor, camera.backgroundColor2, t).WithAlpha(1.0f));
            }
        }
    }

    entries_.clear();
    int sequence = 0;
    const Rect2 view = camera.VisibleWorldRect();
    for (auto& scene : engine.scenes()) {
        found_.clear();
        for (auto& root : scene->roots())
            if (root->activeSelf()) root->GetComponentsInChildren(found_);
        for (WorldRenderer* r : found_) {
            if (!r->isActiveAndEnabled()) continue;
            if (!(camera.cullingMask & (1u << (r->object().layer() & 31)))) continue;
            Rect2 bounds;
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
        return a.sequence < b.sequence;
    });

    RenderContext ctx{painter_, canvas_, textures_, camera, camera.WorldToScreen(), view, art_};
    for (const Entry& e : entries_) {
        e.renderer->Draw(ctx);
        ++drawn_;
    }
    canvas_.SetTransform({});
    canvas_.Flush();
}

}  // namespace qv
