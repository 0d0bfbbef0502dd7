#include "engine/render/camera.h"

#include <algorithm>

#include "engine/engine.h"
#include "engine/object.h"

namespace qv {

void Camera::SetScreenSize(int width, int height) {
    screenWidth_ = std::max(1, width);
    screenHeight_ = std::max(1, height);
}

Vec2 Camera::center() const {
    return object().position().xy() + offset;
}

float Camera::PixelsPerUnit() const {
    return static_cast<float>(screenHeight_) / (2.0f * std::max(1e-4f, orthographicSize));
}

Affine2 Camera::WorldToScreen() const {
    float ppu = PixelsPerUnit();
    Vec2 c = center();
    // y flips: world y goes up, screen y goes down.
    return {ppu, 0.0f, 0.0f, -ppu, screenWidth_ * 0.5f - c.x * ppu, screenHeight_ * 0.5f + c.y * ppu};
}

Vec2 Camera::WorldToScreenPoint(Vec2 world) const {
    return WorldToScreen().Apply(world);
}

Vec2 Camera::ScreenToWorldPoint(Vec2 screen) const {
    float ppu = PixelsPerUnit();
    Vec2 c = center();
    return {c.x + (screen.x - screenWidth_ * 0.5f) / ppu, c.y - (screen.y - screenHeight_ * 0.5f) / ppu};
}

Rect2 Camera::VisibleWorldRect() const {
    Vec2 half{orthographicSize * aspect(), orthographicSize};
    Vec2 c = center();
    return {c - half, c + half};
}

Camera* Camera::Main(const Engine& engine) {
    Camera* best = nullptr;
    for (auto& scene : engine.scenes())
        for (Camera* cam : scene->FindComponents<Camera>())
            if (cam->isActiveAndEnabled() && (!best || cam->depth < best->depth)) best = cam;
    return best;
}

}  // namespace qv
