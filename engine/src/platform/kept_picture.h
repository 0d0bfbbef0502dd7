// A copy of a picture's pixels set aside and put back in rectangles. The rasteriser's backends keep the
// picture a frame's unchanged first calls leave, so that a place that changes is redrawn from there instead
// of from the frame's clear.
#pragma once

#include <SDL.h>

#include <cstdint>
#include <vector>

namespace qv {

class KeptPicture {
  public:
    // Copies `width` × `height` pixels, rows `pitch` pixels apart. False (and nothing kept) when there is no
    // memory for them.
    bool Keep(const uint32_t* pixels, int width, int height, int pitch);
    // Copies the kept pixels inside `rect` back into a picture of the kept size; a picture of another size
    // is left alone (false).
    bool PutBack(uint32_t* pixels, int width, int height, int pitch, const SDL_Rect& rect) const;
    // The memory goes.
    void Drop();
    bool kept() const { return !pixels_.empty(); }

  private:
    std::vector<uint32_t> pixels_;
    int width_ = 0, height_ = 0;
};

}  // namespace qv
