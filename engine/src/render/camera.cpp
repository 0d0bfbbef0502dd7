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

namespace {
// Every enabled camera of every engine, kept as they are enabled and disabled, so that finding the main
// camera (asked for many times a frame) needs no walk over the scenes' objects.
std::vector<Camera*>& EnabledCameras() {
    static std::vector<Camera*> cameras;
    return cameras;
}

void Forget(Camera* camera) {
    auto& cameras = EnabledCameras();
    cameras.erase(std::remove(cameras.begin(), cameras.end(), camera), cameras.end());
}

bool ByDepth(const Camera* a, const Camera* b) {
    return a->depth < b->depth;
}
}  // namespace

void Camera::OnEnabled() {
    EnabledCameras().push_back(this);
}

void Camera::OnDisabled() {
    Forget(this);
}

Camera::~Camera() {
    Forget(this);
}

std::vector<Camera*> Camera::Enabled(const Engine& engine) {
    std::vector<Camera*> cameras;
    for (Camera* cam : EnabledCameras())
        if (&cam->engine() == &engine && cam->isActiveAndEnabled()) cameras.push_back(cam);
    std::sort(cameras.begin(), cameras.end(), ByDepth);
    if (std::adjacent_find(cameras.begin(), cameras.end(), [](const Camera* a, const Camera* b) {
            return a->depth == b->depth;
        }) == cameras.end())
        return cameras;
    // Cameras of one depth draw in the order of the scenes: that order only the scenes know.
    cameras.clear();
    for (auto& scene : engine.scenes())
        for (Camera* cam : scene->FindComponents<Camera>())
            if (cam->isActiveAndEnabled()) cameras.push_back(cam);
    std::stable_sort(cameras.begin(), cameras.end(), ByDepth);
    return cameras;
}

Camera* Camera::Main(const Engine& engine) {
    Camera* best = nullptr;
    bool tied = false;
    for (Camera* cam : EnabledCameras()) {
        if (&cam->engine() != &engine || !cam->isActiveAndEnabled()) continue;
        if (best && cam->depth == best->depth) tied = true;
        if (!best || cam->depth < best->depth) best = cam, tied = false;
    }
    if (!tied) return best;
    const auto cameras = Enabled(engine);
    return cameras.empty() ? nullptr : cameras.front();
}

}  // namespace qv
