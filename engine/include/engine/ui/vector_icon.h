// An icon drawn from vector shapes (the play triangle, a star, a lock, the pedals), fitted into its Rect.
// The shapes are written in a view box of `viewSize` units, origin at the bottom-left and y up (the shapes'
// own convention, see render/shape.h); the box is scaled uniformly to fit the Rect and centred in it. The
// graphic's colour and the button tint multiply every shape.
//
//   {"type": "VectorIcon", "viewSize": [100, 100],
//    "shapes": [{"kind": "polygon", "points": [[30, 20], [30, 80], [80, 50]], "fill": {"color": "#ffffff"}}]}
#pragma once

#include <memory>
#include <vector>

#include "engine/render/kept_shapes.h"
#include "engine/render/shape.h"
#include "engine/ui/graphic.h"

namespace qv {

class VectorCanvas;

class VectorIcon : public Graphic {
  public:
    std::vector<Shape> shapes;
    Vec2 viewSize{100.0f, 100.0f};
    // Degrees, counter-clockwise, about the centre of the box: a turning icon (a wheel) without turning
    // its Rect, which interface elements never do.
    float angle = 0.0f;

    VectorIcon();
    ~VectorIcon() override;

    template <class F>
    static void Reflect(F& f) {
        ReflectGraphic(f);
        f.Field("shapes", &VectorIcon::shapes);
        f.Field("viewSize", &VectorIcon::viewSize);
        f.Field("angle", &VectorIcon::angle, "deg");
    }

    void Draw(UiPaint& paint) override;

  private:
    std::unique_ptr<VectorCanvas> canvas_;
    KeptShapes kept_;  // an icon that stands still hands over its last triangles
};

}  // namespace qv
