// Inside the interface: the triangles of vector shapes (rounded rectangles, ellipses, rings, fans) for the
// painter. Points are window pixels.
#pragma once

#include <functional>
#include <vector>

#include "engine/render/painter.h"
#include "engine/ui/rect.h"
#include "engine/ui/ui_enums.h"

namespace qv {

class UiShapes {
  public:
    static constexpr int CORNER_SEGMENTS = 8;
    static constexpr int ELLIPSE_SEGMENTS = 64;

    // The convex outline of a shape filling `box`, clockwise on screen. Every box and radius of one shape
    // gives the same number of points, so two outlines can be joined into a ring.
    static std::vector<Vec2> Outline(const UiBox& box, ImageShape shape, float radius);
    // `box` grown by d on every side (shrunk for d < 0).
    static UiBox Grow(const UiBox& box, float d);

    // A fan from `center` over the closed outline, each vertex coloured by `color`.
    void Fan(Vec2 center, const std::vector<Vec2>& outline, const std::function<Color(Vec2)>& color);
    // A band between two outlines of the same count.
    void Ring(const std::vector<Vec2>& outer, const std::vector<Vec2>& inner, Color outerColor,
              Color innerColor);
    // The part of a convex outline swept clockwise from straight up by `fraction` of a turn.
    void Sweep(Vec2 center, const std::vector<Vec2>& outline, float fraction,
               const std::function<Color(Vec2)>& color);

    void Flush(Painter& painter);
    bool empty() const { return indices_.empty(); }
    // What Flush would hand over, taken (the shapes are empty afterwards).
    void Take(std::vector<PaintVertex>& vertices, std::vector<int>& indices) {
        vertices.swap(vertices_);
        indices.swap(indices_);
        vertices_.clear();
        indices_.clear();
    }

  private:
    int Add(Vec2 p, Color c);
    std::vector<PaintVertex> vertices_;
    std::vector<int> indices_;
};

}  // namespace qv
