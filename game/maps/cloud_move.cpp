/*
 * Each frame moves the layer by a share of the camera's shift since the previous frame plus its
 * own drift, then checks the band in world space.
 */
#include "game/maps/cloud_move.h"

#include "engine/object.h"
#include "engine/time.h"

namespace qv {

float CloudMove::CameraX() const {
    Object* camera = cameraPos.Get();
    return camera ? camera->position().x : 0.0f;
}

void CloudMove::OnStarted() {
    // Starting from the camera's present x keeps the first frame from adding a jump.
    lastCameraPos_ = CameraX();
    Vec3 local = object().local().position;
    object().SetLocalPosition({0.0f, local.y, local.z});
}

void CloudMove::Frame() {
    if (!cameraPos) return;
    const float cameraX = CameraX();
    Vec3 local = object().local().position;
    local.x += (cameraX - lastCameraPos_) * speedfollowCamera + speed * time().deltaTime;
    object().SetLocalPosition(local);
    lastCameraPos_ = cameraX;

    Vec3 world = object().position();
    if (world.x - cameraX > distance) {
        // With distance 20 and the camera at 100, a layer at 120.5 lands at 80; the overshoot is
        // dropped.
        world.x = cameraX - distance;
        object().SetPosition(world);
    }
    if (cameraX - world.x > distance) {
        world.x = cameraX + distance;
        object().SetPosition(world);
    }
}

}  // namespace qv
