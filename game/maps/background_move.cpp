/*
 * Scrolls a background layer with the camera and recycles its tiles. OnStarted centres the layer
 * and lays out the first three tiles; Frame then adds the camera's movement since the last frame,
 * scaled by speed, and moves tiles left behind to the other end.
 */
#include "game/maps/background_move.h"

#include "engine/log.h"
#include "engine/object.h"

namespace qv {

float BackgroundMove::CameraX() const {
    Object* camera = cameraPos.Get();
    return camera ? camera->position().x : 0.0f;
}

void BackgroundMove::OnStarted() {
    if (child.size() < 3)
        Log::Warning("BackgroundMove '" + object().name() + "': needs at least 3 tiles, has " +
                     std::to_string(child.size()) + "; the layer will show gaps");
    // Taken before the first Frame, so the camera's starting x does not count as movement.
    lastCameraPos_ = CameraX();
    Vec3 local = object().local().position;
    object().SetLocalPosition({0.0f, local.y, local.z});
    Object* first = !child.empty() ? child[0].Get() : nullptr;
    const float z = first ? first->local().position.z : 0.0f;
    for (size_t i = 0; i < child.size() && i < 3; ++i)
        if (Object* tile = child[i].Get()) {
            // With distance 20 the tiles stand at -20, 0 and 20.
            const float x = (static_cast<float>(i) - 1.0f) * distance;
            tile->SetLocalPosition({x, tile->local().position.y, z});
        }
}

void BackgroundMove::Frame() {
    if (!cameraPos) return;
    const float cameraX = CameraX();
    Vec3 local = object().local().position;
    local.x += (cameraX - lastCameraPos_) * speed;
    object().SetLocalPosition(local);
    lastCameraPos_ = cameraX;

    // One step per tile and frame: after a long camera jump the tiles catch up over the next frames
    // instead of looping here.
    const float setWidth = distance * static_cast<float>(child.size());
    for (auto& ref : child) {
        Object* tile = ref.Get();
        if (!tile) continue;
        Vec3 p = tile->local().position;
        if (tile->position().x - cameraX > 1.5f * distance) {
            p.x -= setWidth;
            tile->SetLocalPosition(p);
        }
        // With three tiles of 20 and the camera at 11, the tile at -20 is 31 behind, over the
        // limit of 30, and moves 60 ahead to 40.
        if (cameraX - tile->position().x > 1.5f * distance) {
            p.x += setWidth;
            tile->SetLocalPosition(p);
        }
    }
}

}  // namespace qv
