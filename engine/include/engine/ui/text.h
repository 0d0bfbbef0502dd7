// A text label drawn in its Rect: one line, or (with `wrap`) broken at spaces into lines of even length
// that fit the Rect's width.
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
    bool wrap = false;  // too wide for the box, the text is broken at spaces onto as few lines as fit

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
        f.Field("wrap", &Text::wrap);
    }

    // The painter's style at `scale` window pixels per reference pixel.
    TextStyle StyleAt(float scale, float groupAlpha) const;
    // Where the text starts in `box` (window pixels) for a measured text size.
    Vec2 TopLeftIn(const UiBox& box, Vec2 measured) const;
    void Draw(UiPaint& paint) override;

  private:
    // The text as drawn in a box `width` window pixels wide: with `wrap`, broken into lines.
    const std::string& Lines(Painter& painter, const TextStyle& style, float width);

    // The last text broken into lines, and what it was broken for.
    std::string wrapped_, wrappedFrom_;
    float wrappedWidth_ = -1.0f, wrappedSize_ = -1.0f;
    bool wrappedBold_ = false;
};

}  // namespace qv
