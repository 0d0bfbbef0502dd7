/*
 * Derives zoom and camera shift from the picture's aspect.
 */
#include "game/core/ride_framing.h"

#include <algorithm>

namespace qv {

RideFraming RideFraming::For(float aspect, float size) {
    RideFraming framing;
    if (aspect <= 0.0f || size <= 0.0f) return framing;
    framing.zoom = std::clamp(WIDEST_ASPECT_KEPT / aspect, 1.0f, MAX_ZOOM_OUT);
    const float upright = (framing.zoom - 1.0f) / (MAX_ZOOM_OUT - 1.0f);  // 0 landscape .. 1 upright
    const float height = 2.0f * size * framing.zoom;
    // Aspect 0.5 with size 5 clamps the zoom to 1.8, so height is 18 and the offset {1.8, -1.44}.
    framing.offset = {BACK_SHARE * upright * height * aspect, -UP_SHARE * upright * height};
    return framing;
}

Vec2 RideFraming::BikeOnPicture(float aspect) {
    // The zoom does not depend on size; 1 merely passes the check for positive values.
    const float zoom = For(aspect, 1.0f).zoom;
    const float upright = (zoom - 1.0f) / (MAX_ZOOM_OUT - 1.0f);
    return {0.5f - BACK_SHARE * upright, 0.5f - UP_SHARE * upright};
}

}  // namespace qv
