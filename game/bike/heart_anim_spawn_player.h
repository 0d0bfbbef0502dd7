// Places an effect shown over the interface at the matching place in the game world: `root`'s position is
// taken to the screen through the interface camera and back into the world through the game camera.
#pragma once

#include "engine/component.h"
#include "engine/handle.h"
#include "engine/math.h"
#include "engine/reflection.h"
#include "engine/render/camera.h"

namespace qv {

class HeartAnimSpawnPlayer : public Component {
  public:
    Ref<Camera> cameraUI;
    Ref<Camera> cameraMain;
    Ref<Object> root;

    template <class F>
    static void Reflect(F& f) {
        f.Field("cameraUI", &HeartAnimSpawnPlayer::cameraUI);
        f.Field("cameraMain", &HeartAnimSpawnPlayer::cameraMain);
        f.Field("root", &HeartAnimSpawnPlayer::root);
    }

    Vec3 point() const { return point_; }

    void OnEnabled() override;

  private:
    Vec3 point_;
};

}  // namespace qv
