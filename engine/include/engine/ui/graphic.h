// Something of the interface that draws (an image, a text, an input field's caret) and can catch pointers.
#pragma once

#include "engine/component.h"
#include "engine/math.h"
#include "engine/reflection.h"
#include "engine/ui/rect.h"

namespace qv {

class Painter;

// What a graphic draws with: the painter, its box in window pixels, window pixels per reference pixel
// (including the scale of its ancestors), and the opacity of the groups above it.
struct UiPaint {
    Painter& painter;
    UiBox box;
    float scale = 1.0f;
    float alpha = 1.0f;
    float unscaledTime = 0.0f;
};

class Graphic : public Component {
  public:
    Color color = Color::White();
    bool raycastTarget = true;  // catches pointers (whatever its alpha), so it blocks what lies below
    // Set at run time by a button's pressed or disabled look; multiplies color.
    Color tint = Color::White();

    // The colour to draw with: color × tint, alpha × the groups' alpha.
    Color DrawColor(float groupAlpha) const {
        return {color.r * tint.r, color.g * tint.g, color.b * tint.b, color.a * tint.a * groupAlpha};
    }

    virtual void Draw(UiPaint& paint) = 0;

    // Where Draw(paint) can put pixels, in window pixels, when the graphic knows: a graphic wholly under an
    // opaque one drawn after it (a popup's panel over the screen below) is left out of the frame.
    virtual bool DrawnArea(const UiPaint&, UiBox&) const { return false; }
    // A box of window pixels Draw(paint) covers fully opaque, when it has one.
    virtual bool OpaqueArea(const UiPaint&, UiBox&) const { return false; }

  protected:
    template <class T>
    static void ReflectGraphic(Fields<T>& f) {
        f.template Field<Color>("color", &T::color);
        f.template Field<bool>("raycastTarget", &T::raycastTarget);
    }
};

}  // namespace qv
