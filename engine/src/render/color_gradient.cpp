/*
 * Turns a position t into a colour along stops that must ascend in t.
 */
#include "engine/render/color_gradient.h"

namespace qv {

Color ColorGradient::Evaluate(float t) const {
    if (stops.empty()) return Color::White();
    if (t <= stops.front().t) return stops.front().color;
    for (size_t i = 1; i < stops.size(); ++i)
        if (t <= stops[i].t) {
            float span = stops[i].t - stops[i - 1].t;
            // Stops this close together take the later colour, avoiding a division by zero.
            float u = span > 1e-6f ? (t - stops[i - 1].t) / span : 1.0f;
            return Lerp(stops[i - 1].color, stops[i].color, u);
        }
    return stops.back().color;
}

}  // namespace qv
