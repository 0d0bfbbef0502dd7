// Presents a window drawn by a software GL rasteriser (Mesa's llvmpipe and kin) without swapping buffers:
// only the rectangles that changed are copied from the back buffer to the window (GLX_MESA_copy_sub_buffer).
// The back buffer is never swapped, so it keeps the last frame and the next can be drawn where it changes,
// with no copy of the whole picture in between. On a GPU, or without the extension, there is none and the
// window swaps as usual.
#pragma once

#include <SDL.h>

#include <memory>
#include <vector>

namespace qv {

// The name of the current GL context's rasteriser when it runs on the processor (llvmpipe and kin), else
// null (a GPU, or no context).
const char* SoftwareGlRenderer();

class SubBufferPresenter {
  public:
    // For the window's current GL context (the renderer's, just made); null when it does not apply.
    static std::unique_ptr<SubBufferPresenter> ForCurrentContext(SDL_Window* window);

    // The frame just drawn reaches the window: the whole of it, or only `changed` (rectangles of pixels
    // from the top left).
    void Present(const std::vector<SDL_Rect>* changed);

  private:
    using CopySubBuffer = void (*)(void* display, unsigned long drawable, int x, int y, int w, int h);
    using CurrentDisplay = void* (*)();
    using CurrentDrawable = unsigned long (*)();

    SDL_Window* window_ = nullptr;
    CopySubBuffer copy_ = nullptr;
    CurrentDisplay display_ = nullptr;
    CurrentDrawable drawable_ = nullptr;
};

}  // namespace qv
