// A colour gradient over 0..1 by stops (particle colour over life, multi-stop fills).
#pragma once

#include <vector>

#include "engine/math.h"
#include "engine/reflection.h"

namespace qv {

struct GradientStop {
    float t = 0.0f;  // 0..1
    Color color = Color::White();

    template <class F>
    static void Reflect(F& f) {
        f.Field("t", &GradientStop::t);
        f.Field("color", &GradientStop::color);
    }
};

struct ColorGradient {
    std::vector<GradientStop> stops;  // in increasing t; none reads as white

    // Linear between the neighbouring stops, held flat beyond the first and last.
    Color Evaluate(float t) const;

    template <class F>
    static void Reflect(F& f) {
        f.Field("stops", &ColorGradient::stops);
    }
};

inline Color Multiply(Color a, Color b) {
    return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a};
}

}  // namespace qv
