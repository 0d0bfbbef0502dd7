// Vector art as data: one filled or stroked shape of a sprite or a shape renderer, in the local units of its
// object (metres in the world; y up). Shapes are plain records, so templates and sprite files load them
// through the reflection table:
//
//   {"kind": "roundedRect", "center": [0, 0.5], "size": [2, 1], "cornerRadius": 0.2,
//    "fill": {"kind": "linear", "color": "#ff8a3d", "color2": "#c4471b", "from": [0, 1], "to": [0, 0]},
//    "outlineColor": "#2b1a12", "outlineWidth": 0.05, "shadowColor": "#00000055"}
#pragma once

#include <string>
#include <vector>

#include "engine/math.h"
#include "engine/reflection.h"
#include "engine/render/geometry.h"

namespace qv {

enum class ShapeKind { Polygon, Circle, RoundedRect, Line };
enum class FillKind { None, Solid, Linear, Radial };

template <>
struct EnumNames<ShapeKind> {
    static constexpr std::array<NamedValue<ShapeKind>, 4> names{{{ShapeKind::Polygon, "polygon"},
                                                                 {ShapeKind::Circle, "circle"},
                                                                 {ShapeKind::RoundedRect, "roundedRect"},
                                                                 {ShapeKind::Line, "line"}}};
};
template <>
struct EnumNames<FillKind> {
    static constexpr std::array<NamedValue<FillKind>, 4> names{{{FillKind::None, "none"},
                                                                {FillKind::Solid, "solid"},
                                                                {FillKind::Linear, "linear"},
                                                                {FillKind::Radial, "radial"}}};
};

// How the inside of a shape is painted. Gradients run in the shape's local units: linear from `from`
// (color) to `to` (color2); radial from the centre `from` (color) out to the distance |to - from| (color2).
// Gradients are evaluated at the tessellated vertices and interpolated between them.
struct Fill {
    FillKind kind = FillKind::Solid;
    Color color = Color::White();
    Color color2 = Color::Black();
    Vec2 from{0.0f, 1.0f};
    Vec2 to{0.0f, 0.0f};

    Color At(Vec2 local) const;

    template <class F>
    static void Reflect(F& f) {
        f.Field("kind", &Fill::kind);
        f.Field("color", &Fill::color);
        f.Field("color2", &Fill::color2);
        f.Field("from", &Fill::from);
        f.Field("to", &Fill::to);
    }
};

struct Shape {
    std::string name;  // for finding a part in code ("wheel_back"); not drawn
    ShapeKind kind = ShapeKind::Polygon;
    std::vector<Vec2> points;  // polygon outline (any winding, simple) or line points
    Vec2 center;               // circle and rounded rectangle
    float radius = 0.5f;       // circle, local units
    Vec2 size{1.0f, 1.0f};     // rounded rectangle, local units
    float cornerRadius = 0.0f;
    float rotation = 0.0f;  // degrees counter-clockwise about `center` (rounded rectangle)
    Fill fill;
    Color outlineColor = Color::Clear();  // also the colour of a line
    float outlineWidth = 0.0f;            // local units; a line's thickness
    bool closed = false;                  // a line joins its last point to its first
    float opacity = 1.0f;
    // A soft drop shadow under the shape: alpha 0 for none. Softness is the blur width in local units.
    Color shadowColor = Color::Clear();
    Vec2 shadowOffset{0.06f, -0.08f};
    float shadowSoftness = 0.12f;
    bool visible = true;

    // The local rectangle the shape (with its outline and shadow) may paint.
    Rect2 LocalBounds() const;

    template <class F>
    static void Reflect(F& f) {
        f.Field("name", &Shape::name);
        f.Field("kind", &Shape::kind);
        f.Field("points", &Shape::points, "m");
        f.Field("center", &Shape::center, "m");
        f.Field("radius", &Shape::radius, "m");
        f.Field("size", &Shape::size, "m");
        f.Field("cornerRadius", &Shape::cornerRadius, "m");
        f.Field("rotation", &Shape::rotation, "deg");
        f.Field("fill", &Shape::fill);
        f.Field("outlineColor", &Shape::outlineColor);
        f.Field("outlineWidth", &Shape::outlineWidth, "m");
        f.Field("closed", &Shape::closed);
        f.Field("opacity", &Shape::opacity);
        f.Field("shadowColor", &Shape::shadowColor);
        f.Field("shadowOffset", &Shape::shadowOffset, "m");
        f.Field("shadowSoftness", &Shape::shadowSoftness, "m");
        f.Field("visible", &Shape::visible);
    }
};

}  // namespace qv
