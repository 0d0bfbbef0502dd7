// Shakes the game camera with its first shake preset on every ShakeCamera publish (a crash, a blast, a
// cannon shot).
#pragma once

#include "engine/component.h"
#include "engine/handle.h"
#include "engine/reflection.h"
#include "engine/render/camera_follow.h"

namespace qv {

class ShakeCamera : public Component {
  public:
    Ref<CameraFollow> cameraShake;

    template <class F>
    static void Reflect(F& f) {
        f.Field("cameraShake", &ShakeCamera::cameraShake);
    }

    void OnStarted() override;
    void ShakeCameraNow();
};

}  // namespace qv
