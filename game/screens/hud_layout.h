// The ride HUD laid out by the window's shape. The screen's canvas is 1080 reference pixels high and as
// wide as the window's aspect makes it (1920 at 16:9, 648 on a 480×800 phone held upright), so a layout made
// for one width overlaps on a narrower one. This places the top bar (the show/hide toggle, the timer, the
// star time, play-again and pause) and the four driving buttons so that none of them overlap at any shape:
//   wide    the timer in the middle of the top bar with the star time beside it; the driving buttons in the
//           bottom corners, the leans on the left and brake and gas on the right;
//   narrower the timer and star time move between the top buttons, then onto a row of their own below
//           them, then one under the other;
//   upright the driving buttons stand two by two in the bottom corners (lean forward over lean back, brake
//           over gas), as big as the width allows.
// The ride's card, the lesson's hint and the flip banner shrink to the width and move down below a taller top
// bar; where the hint would then cover the rider at the start (upright), it stands beside the rider instead,
// between the top bar and the driving buttons, its text over more lines. Laid out when the screen shows and
// whenever the width changes.
#pragma once

#include <vector>

#include "engine/component.h"
#include "engine/handle.h"
#include "engine/reflection.h"
#include "engine/ui/rect.h"

namespace qv {

class HudLayout : public Component {
  public:
    Ref<Rect> showHide;
    Ref<Rect> timer;
    Ref<Rect> starTarget;
    Ref<Rect> playAgain;
    Ref<Rect> pause;
    Ref<Rect> leanBack;
    Ref<Rect> leanForward;
    Ref<Rect> brake;
    Ref<Rect> gas;
    Ref<Rect> card;                    // the ride's opening card
    Ref<Rect> hint;                    // the lesson's line of text
    Ref<Rect> flipBanner;              // where the flip banner shows
    float margin = 30.0f;              // reference px from the window's edges
    float gap = 20.0f;                 // between neighbours
    float drivingSize = 230.0f;        // the driving buttons at their biggest
    float drivingMargin = 40.0f;       // of the driving buttons from the edges
    float smallestRowButton = 170.0f;  // narrower than this in one row, they stand two by two
    float riderReach = 110.0f;  // px the rider reaches above and ahead of the bike's centre, widest framing

    template <class F>
    static void Reflect(F& f) {
        f.Field("showHide", &HudLayout::showHide);
        f.Field("timer", &HudLayout::timer);
        f.Field("starTarget", &HudLayout::starTarget);
        f.Field("playAgain", &HudLayout::playAgain);
        f.Field("pause", &HudLayout::pause);
        f.Field("leanBack", &HudLayout::leanBack);
        f.Field("leanForward", &HudLayout::leanForward);
        f.Field("brake", &HudLayout::brake);
        f.Field("gas", &HudLayout::gas);
        f.Field("card", &HudLayout::card);
        f.Field("hint", &HudLayout::hint);
        f.Field("flipBanner", &HudLayout::flipBanner);
        f.Field("margin", &HudLayout::margin, "px");
        f.Field("gap", &HudLayout::gap, "px");
        f.Field("drivingSize", &HudLayout::drivingSize, "px");
        f.Field("drivingMargin", &HudLayout::drivingMargin, "px");
        f.Field("smallestRowButton", &HudLayout::smallestRowButton, "px");
        f.Field("riderReach", &HudLayout::riderReach, "px");
    }

    // Lays the HUD out for a canvas `width` reference pixels wide.
    void LayOut(float width);
    float laidOutWidth() const { return width_; }

    void OnEnabled() override;
    void Frame() override;

  private:
    struct Authored {
        Vec2 size;
        Vec2 position;  // anchoredPosition as the layout has it
    };
    float CanvasWidth() const;
    void Remember();
    static void Place(Rect* rect, float x, float y, Vec2 size);
    static void Fit(Rect* rect, float scale);

    float width_ = -1.0f;
    bool remembered_ = false;
    Authored card_, hint_, banner_;
};

}  // namespace qv
