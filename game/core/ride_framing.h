// How a ride's camera frames the bike on a picture narrower than 4:3 (a window held upright). At 4:3 and
// wider the bike sits in the middle of the picture, at the camera's own size. Narrower, the picture sees
// more of the world (up to MAX_ZOOM_OUT) so that the road ahead stays in view, and the bike is drawn left of
// the middle and above it: the ride HUD stands its driving buttons two by two at the bottom of an upright
// window, over nearly half its height, and the bike must stay clear of them. The shift grows with the zoom,
// so that the framing moves smoothly from a landscape window to an upright one.
#pragma once

#include "engine/math.h"

namespace qv {

struct RideFraming {
    static constexpr float WIDEST_ASPECT_KEPT = 4.0f / 3.0f;
    static constexpr float MAX_ZOOM_OUT = 1.8f;
    // Fully zoomed out, the bike is drawn this share of the picture's width left of the middle and this
    // share of its height above it.
    static constexpr float BACK_SHARE = 0.2f;
    static constexpr float UP_SHARE = 0.08f;

    float zoom = 1.0f;  // the camera's size is multiplied by this
    Vec2 offset;        // m from the bike to the point the camera centres on

    // The framing for a picture `aspect` (width / height) wide, with a camera `size` (half the height, m)
    // at 4:3 and wider.
    static RideFraming For(float aspect, float size);
    // Where the bike is drawn on such a picture, as shares of its width and height from the top left.
    static Vec2 BikeOnPicture(float aspect);
};

}  // namespace qv
