// Stretches a full-screen interface picture (the Rect on its object) so that it covers the whole screen
// whatever its shape: the picture keeps its aspect, is cropped on one axis, and has 0.1 % to spare.
//
// The picture's own aspect is the Rect's size as authored (the art's size), read once when created.
#pragma once

#include "engine/component.h"
#include "engine/handle.h"
#include "engine/math.h"
#include "engine/reflection.h"
#include "engine/ui/rect.h"

namespace qv {

class ScaleBackGroundByDevice : public Component {
  public:
    static constexpr float MARGIN = 1.001f;

    Ref<Rect> canvasScaler;  // the interface canvas's rectangle: its size is the screen in interface units

    template <class F>
    static void Reflect(F& f) {
        f.Field("canvasScaler", &ScaleBackGroundByDevice::canvasScaler);
    }

    void OnCreated() override;
    void OnEnabled() override;

    // The size that covers a canvas of `canvas` for a picture of aspect `aspect` (width / height).
    static Vec2 CoverSize(float aspect, Vec2 canvas);

  private:
    Vec2 spriteSize_{1.0f, 1.0f};
};

}  // namespace qv
