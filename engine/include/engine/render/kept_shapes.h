// Shapes drawn the same way frame after frame (the still parts of an animated figure, an icon on a panel)
// hand the painter the triangles they were cut into the last time instead of being cut again: the same
// shapes through the same transform, tint and snapping give the same triangles, so the picture is the same.
//
//   KeptShapes kept;                          // one per run of shapes, kept with whoever draws them
//   kept.Draw(canvas, shapes, KeptShapes::Source::Fixed);
#pragma once

#include <cstdint>
#include <vector>

#include "engine/render/shape.h"
#include "engine/render/vector_canvas.h"

namespace qv {

class KeptShapes {
  public:
    enum class Source {
        Fixed,    // data that never changes where it lies (a skeleton's art): known by its address
        Mutable,  // may be changed in place (an icon's own list): a copy is kept and compared
    };

    // As canvas.DrawShape for each of `shapes` in order, with the canvas's settings now.
    void Draw(VectorCanvas& canvas, const std::vector<Shape>& shapes, Source source);

    // Whether the last Draw handed over kept triangles, and how many draws of any KeptShapes have (for the
    // tests).
    bool reused() const { return reused_; }
    static uint64_t reusedRuns();

  private:
    bool Same(const VectorCanvas::Settings& settings, const std::vector<Shape>& shapes, Source source) const;

    bool valid_ = false;
    bool reused_ = false;
    int misses_ = 0;  // draws in a row that could not hand anything over
    VectorCanvas::Settings settings_;
    const std::vector<Shape>* from_ = nullptr;
    std::vector<Shape> copy_;
    VectorCanvas::Kept kept_;
};

}  // namespace qv
