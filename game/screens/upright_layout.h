// A screen's second layout for windows held upright (narrower than they are high). A landscape screen shown
// on such a window is laid out `minWidth` wide and scaled down to fit, which leaves its panels small with
// empty height above and below them. On an upright window this moves the elements listed in `places` to a
// taller, narrower arrangement (rows stacked into columns) and lays the canvas out `minWidth` wide instead of
// its own minimum, so that the screen comes out bigger and uses the height. The arrangement needs
// `minHeight`: on a window only a little higher than wide the canvas is laid out wider still, and shown
// smaller, so that it is that tall. On a landscape window everything is as authored. Laid out when the screen
// shows and whenever the window changes shape.
#pragma once

#include <vector>

#include "engine/component.h"
#include "engine/handle.h"
#include "engine/math.h"
#include "engine/reflection.h"
#include "engine/ui/rect.h"

namespace qv {

// Where one element goes on an upright window; values a Rect would have by default may be left out.
struct UprightPlace {
    Ref<Rect> rect;
    Vec2 anchorMin{0.5f, 0.5f};
    Vec2 anchorMax{0.5f, 0.5f};
    Vec2 pivot{0.5f, 0.5f};
    Vec2 size{100.0f, 100.0f};
    Vec2 anchoredPosition;

    template <class F>
    static void Reflect(F& f) {
        f.Field("rect", &UprightPlace::rect);
        f.Field("anchorMin", &UprightPlace::anchorMin);
        f.Field("anchorMax", &UprightPlace::anchorMax);
        f.Field("pivot", &UprightPlace::pivot);
        f.Field("size", &UprightPlace::size, "px");
        f.Field("anchoredPosition", &UprightPlace::anchoredPosition, "px");
    }
};

class UprightLayout : public Component {
  public:
    float minWidth = 0.0f;   // reference px the canvas is laid out in when upright (0: as landscape)
    float minHeight = 0.0f;  // reference px of height the upright arrangement needs
    std::vector<UprightPlace> places;

    template <class F>
    static void Reflect(F& f) {
        f.Field("minWidth", &UprightLayout::minWidth, "px");
        f.Field("minHeight", &UprightLayout::minHeight, "px");
        f.Field("places", &UprightLayout::places);
    }

    bool upright() const { return upright_; }

    void OnEnabled() override;
    void Frame() override;

  private:
    // The canvas's box (its own width, 1080 high); empty without a canvas.
    UiBox CanvasBox() const;
    void Apply(const UiBox& canvas);
    void Remember();

    bool upright_ = false;
    bool applied_ = false;
    float width_ = -1.0f;  // of the canvas box last laid out for
    bool remembered_ = false;
    float authoredMinWidth_ = 0.0f;
    std::vector<UprightPlace> authored_;
};

}  // namespace qv
