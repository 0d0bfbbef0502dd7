// One parallax layer of a background: a strip of repeating tiles (at least three) that scrolls with a
// fraction of the camera's horizontal movement and recycles its tiles so that they stay around the camera.
//
// The layer's parent is the background, which keeps its x fixed in the world (see BackGroundManager), so
// `speed` 1 keeps the layer fixed on screen and 0 fixes it in the world.
#pragma once

#include <vector>

#include "engine/component.h"
#include "engine/handle.h"
#include "engine/reflection.h"

namespace qv {

class BackgroundMove : public Component {
  public:
    Ref<Object> cameraPos;           // the camera whose horizontal movement the layer follows
    float distance = 20.0f;          // width of one tile, world units
    float speed = 0.5f;              // fraction of the camera's horizontal movement the layer takes on
    std::vector<Ref<Object>> child;  // the tiles, at least 3

    template <class F>
    static void Reflect(F& f) {
        f.Field("cameraPos", &BackgroundMove::cameraPos);
        f.Field("distance", &BackgroundMove::distance, "m");
        f.Field("speed", &BackgroundMove::speed);
        f.Field("child", &BackgroundMove::child);
    }

    void OnStarted() override;
    void Frame() override;

  private:
    float CameraX() const;

    float lastCameraPos_ = 0.0f;
};

}  // namespace qv
