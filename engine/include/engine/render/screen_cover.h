// Where a frame is opaque, column by column: one run of rows per column of the screen that something
// drawn later paints over with solid colour. The render system gathers it from its renderers front to back,
// so a background layer blits only the rows the layers and the ground in front of it leave showing, and
// the screen is cleared only where nothing covers it. Same picture, far fewer pixels filled.
#pragma once

#include <vector>

namespace qv {

class ScreenCover {
  public:
    // An empty cover of a screen `width` × `height` pixels.
    void Reset(int width, int height);
    int width() const { return width_; }
    int height() const { return height_; }

    // Rows [top, bottom) of column x are opaque. A column keeps one run: a run that meets or overlaps the
    // one it has joins it, otherwise the longer one is kept (the cover may be smaller than the truth, never
    // larger).
    void Add(int x, int top, int bottom) {
        if (x < 0 || x >= width_) return;
        top = top > 0 ? top : 0;
        bottom = bottom < height_ ? bottom : height_;
        if (top >= bottom) return;
        int &t = top_[x], &b = bottom_[x];
        if (t >= b) {
            t = top, b = bottom;
        } else if (top <= b && bottom >= t) {
            t = t < top ? t : top, b = b > bottom ? b : bottom;
        } else if (bottom - top > b - t) {
            t = top, b = bottom;
        }
    }
    // Rows of the band of columns [x0, x1) that are covered in every one of its columns, as [top, bottom);
    // false when none are.
    bool HiddenRows(int x0, int x1, int& top, int& bottom) const;
    // The first row from which every column is covered down to the bottom of the screen (the height when
    // some column is not).
    int CoveredBelow() const;

  private:
    int width_ = 0, height_ = 0;
    std::vector<int> top_, bottom_;  // per column; top >= bottom is none
};

}  // namespace qv
