/*
 * Subscribes to RxManager::ShakeCamera at the start, tying the subscription to its object; a
 * publish does nothing while cameraShake is empty.
 */
#include "game/objects/shake_camera.h"

#include "engine/render/camera_follow.h"
#include "game/core/rx_manager.h"

namespace qv {

void ShakeCamera::OnStarted() {
    RxManager::ShakeCamera.Subscribe([this] { ShakeCameraNow(); }).AddTo(object());
}

void ShakeCamera::ShakeCameraNow() {
    if (CameraFollow* follow = cameraShake.Get()) follow->Shake(0);
}

}  // namespace qv
