/*
 * Keeps one half-open run of covered rows for each pixel column and answers which rows are hidden
 * across a range of columns.
 */
#include "engine/render/screen_cover.h"

#include <algorithm>

namespace qv {

void ScreenCover::Reset(int width, int height) {
    width_ = std::max(0, width);
    height_ = std::max(0, height);
    top_.assign(width_, 0);
    bottom_.assign(width_, 0);
}

bool ScreenCover::HiddenRows(int x0, int x1, int& top, int& bottom) const {
    x0 = std::max(x0, 0);
    x1 = std::min(x1, width_);
    if (x0 >= x1) return false;
    top = 0;
    bottom = height_;
    for (int x = x0; x < x1 && top < bottom; ++x) {
        top = std::max(top, top_[x]);
        bottom = std::min(bottom, bottom_[x]);
    }
    return top < bottom;
}

int ScreenCover::CoveredBelow() const {
    int below = 0;
    for (int x = 0; x < width_; ++x) {
        // A single column that is empty or stops short of the bottom makes the whole height count
        // as open.
        if (top_[x] >= bottom_[x] || bottom_[x] < height_) return height_;
        below = std::max(below, top_[x]);
    }
    return width_ > 0 ? below : height_;
}

}  // namespace qv
