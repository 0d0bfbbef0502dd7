/*
 * Holds one tightly packed copy of a picture, from which rectangles can be restored while the size
 * still matches.
 */
#include "platform/kept_picture.h"

#include <algorithm>
#include <cstring>
#include <new>

namespace qv {

bool KeptPicture::Keep(const uint32_t* pixels, int width, int height, int pitch) {
    // `pitch` counts pixels, not bytes. Unusable arguments also discard any copy kept earlier.
    if (!pixels || width <= 0 || height <= 0 || pitch < width) {
        Drop();
        return false;
    }
    try {
        pixels_.resize(static_cast<size_t>(width) * height);
    } catch (const std::bad_alloc&) {
        Drop();
        return false;
    }
    width_ = width, height_ = height;
    const size_t row = static_cast<size_t>(width) * sizeof(uint32_t);
    for (int y = 0; y < height; ++y)
        std::memcpy(pixels_.data() + static_cast<size_t>(y) * width, pixels + static_cast<size_t>(y) * pitch,
                    row);
    return true;
}

bool KeptPicture::PutBack(uint32_t* pixels, int width, int height, int pitch, const SDL_Rect& rect) const {
    if (!kept() || width != width_ || height != height_) return false;
    const int x0 = std::max(0, rect.x), y0 = std::max(0, rect.y);
    const int x1 = std::min(width, rect.x + rect.w), y1 = std::min(height, rect.y + rect.h);
    // A negative width would turn into a huge size_t in the memcpy length. An empty height needs
    // no test, as the loop then doesn't run.
    if (x0 >= x1) return true;
    const size_t row = static_cast<size_t>(x1 - x0) * sizeof(uint32_t);
    for (int y = y0; y < y1; ++y)
        std::memcpy(pixels + static_cast<size_t>(y) * pitch + x0,
                    pixels_.data() + static_cast<size_t>(y) * width_ + x0, row);
    return true;
}

void KeptPicture::Drop() {
    // Swapping with an empty vector releases the storage, whereas clear() would hold on to its
    // capacity.
    std::vector<uint32_t>().swap(pixels_);
    width_ = height_ = 0;
}

}  // namespace qv
