// A one-line text label drawn in its Rect.
#pragma once

#include <string>

#include "engine/render/painter.h"
#include "engine/ui/graphic.h"
#include "engine/ui/ui_enums.h"

namespace qv {

class Text : public Graphic {
  public:
    std::string text;
    float fontSize = 48.0f;  // reference pixels
    TextAlign align = TextAlign::Left;
    VerticalAlign verticalAlign = VerticalAlign::Middle;
    bool bold = false;
    float outline = 0.0f;  // reference pixels, 0 for none
    Color outlineColor = Color::Black();
    Vec2 shadowOffset;  // reference pixels, zero for no shadow
    Color shadowColor{0.0f, 0.0f, 0.0f, 0.5f};

    Text() { raycastTarget = false; }

    template <class F>
    static void Reflect(F& f) {
        ReflectGraphic(f);
        f.Field("text", &Text::text);
        f.Field("fontSize", &Text::fontSize, "px");
        f.Field("align", &Text::align);
        f.Field("verticalAlign", &Text::verticalAlign);
        f.Field("bold", &Text::bold);
        f.Field("outline", &Text::outline, "px");
        f.Field("outlineColor", &Text::outlineColor);
        f.Field("shadowOffset", &Text::shadowOffset, "px");
        f.Field("shadowColor", &Text::shadowColor);
    }

    // The painter's style at `scale` window pixels per reference pixel.
    TextStyle StyleAt(float scale, float groupAlpha) const;
    // Where the text starts in `box` (window pixels) for a measured text size.
    Vec2 TopLeftIn(const UiBox& box, Vec2 measured) const;
    void Draw(UiPaint& paint) override;
};

}  // namespace qv
