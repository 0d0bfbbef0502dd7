// The root of a screen: a layout of 1920×1080 reference pixels scaled to the window by its height
// (scale = window height / 1080), so the reference width follows the window's aspect (1440 on a 4:3
// window). Canvases draw over the world in sortOrder, lowest first; everything below the canvas object
// draws in hierarchy order, children over their parents.
//
// A screen made for landscape windows names the narrowest width its layout fits in `minWidth`: on a window
// narrower than that (a phone held upright) the screen is laid out that wide, and as much taller as the
// window is, and shown smaller, so that nothing is cut off at the sides or pushed together. 0 lays out at any
// width.
#pragma once

#include "engine/component.h"
#include "engine/math.h"
#include "engine/reflection.h"
#include "engine/ui/rect.h"

namespace qv {

class Canvas : public Component {
  public:
    static constexpr float REFERENCE_WIDTH = 1920.0f;
    static constexpr float REFERENCE_HEIGHT = 1080.0f;

    int sortOrder = 0;
    float minWidth = 0.0f;  // reference px

    template <class F>
    static void Reflect(F& f) {
        f.Field("sortOrder", &Canvas::sortOrder);
        f.Field("minWidth", &Canvas::minWidth, "px");
    }

    // Window pixels per reference pixel, from the interface system's window size (1920×1080 without one).
    float scale() const;
    // The canvas in its own units: (0, 0, window width / scale, 1080).
    UiBox box() const;
    // The layout space of what lies below the canvas and its map onto the canvas: the box itself, or on a
    // window narrower than `minWidth` a box `minWidth` wide mapped onto it scaled down.
    RectFrame frame() const;
    Vec2 windowSize() const;

    // Window pixels per reference pixel for every canvas of the current window.
    static float WindowScale();
    // The frame of a full canvas in the current window, for elements laid out outside any canvas.
    static RectFrame WindowFrame();
};

}  // namespace qv
