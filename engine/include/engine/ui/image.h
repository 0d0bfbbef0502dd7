// A vector-drawn image: a plain or rounded rectangle or a circle filling its Rect, with an optional outline,
// a vertical gradient, a soft drop shadow, and a fill amount for progress bars and timers.
#pragma once

#include <vector>

#include "engine/render/painter.h"
#include "engine/ui/graphic.h"
#include "engine/ui/ui_enums.h"

namespace qv {

class Image : public Graphic {
  public:
    ImageShape shape = ImageShape::Plain;
    float cornerRadius = 16.0f;     // reference pixels, for RoundedRect
    float outlineThickness = 0.0f;  // reference pixels, 0 for none
    Color outlineColor = Color::Black();
    bool gradient = false;  // colour at the top fading to gradientBottom at the bottom
    Color gradientBottom = Color::Black();
    float shadowSoftness = 0.0f;  // reference pixels of blur at the shadow's edge, 0 for a hard shadow
    Vec2 shadowOffset;            // reference pixels; zero with zero softness for no shadow
    Color shadowColor{0.0f, 0.0f, 0.0f, 0.35f};
    FillMethod fillMethod = FillMethod::Whole;
    float fillAmount = 1.0f;  // 0..1

    template <class F>
    static void Reflect(F& f) {
        ReflectGraphic(f);
        f.Field("shape", &Image::shape);
        f.Field("cornerRadius", &Image::cornerRadius, "px");
        f.Field("outlineThickness", &Image::outlineThickness, "px");
        f.Field("outlineColor", &Image::outlineColor);
        f.Field("gradient", &Image::gradient);
        f.Field("gradientBottom", &Image::gradientBottom);
        f.Field("shadowSoftness", &Image::shadowSoftness, "px");
        f.Field("shadowOffset", &Image::shadowOffset, "px");
        f.Field("shadowColor", &Image::shadowColor);
        f.Field("fillMethod", &Image::fillMethod);
        f.Field("fillAmount", &Image::fillAmount);
    }

    void Draw(UiPaint& paint) override;
    bool DrawnArea(const UiPaint& paint, UiBox& out) const override;
    bool OpaqueArea(const UiPaint& paint, UiBox& out) const override;

  private:
    // Everything the triangles depend on: an image drawn as it was last frame hands over the same ones.
    struct Look {
        UiBox box;
        float scale = 0.0f, alpha = 0.0f;
        Color color, tint, outlineColor, gradientBottom, shadowColor;
        ImageShape shape = ImageShape::Plain;
        float cornerRadius = 0.0f, outlineThickness = 0.0f, shadowSoftness = 0.0f, fillAmount = 0.0f;
        Vec2 shadowOffset;
        bool gradient = false;
        FillMethod fillMethod = FillMethod::Whole;
        bool operator==(const Look&) const = default;
    };
    Look LookOf(const UiPaint& paint) const;

    bool drawnBefore_ = false;
    Look drawn_;
    std::vector<PaintVertex> vertices_;
    std::vector<int> indices_;
};

}  // namespace qv
