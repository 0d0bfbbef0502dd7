// A layer of clouds: drifts on its own, takes on a fraction of the camera's horizontal movement, and wraps
// around to the other side of the camera when it leaves a band of ±`distance` around it.
#pragma once

#include "engine/component.h"
#include "engine/handle.h"
#include "engine/reflection.h"

namespace qv {

class CloudMove : public Component {
  public:
    Ref<Object> cameraPos;           // the camera the layer stays around
    float distance = 20.0f;          // half-width of the band around the camera, world units
    float speed = 0.3f;              // own drift, world units per second
    float speedfollowCamera = 0.9f;  // fraction of the camera's movement taken on

    template <class F>
    static void Reflect(F& f) {
        f.Field("cameraPos", &CloudMove::cameraPos);
        f.Field("distance", &CloudMove::distance, "m");
        f.Field("speed", &CloudMove::speed, "m/s");
        f.Field("speedfollowCamera", &CloudMove::speedfollowCamera);
    }

    void OnStarted() override;
    void Frame() override;

  private:
    float CameraX() const;

    float lastCameraPos_ = 0.0f;
};

}  // namespace qv
