// A picture drawn in memory put on an X11 window straight away, through the connection SDL opened: the
// window's first frame, drawn in software while its GL renderer is still to be made. Nothing stays behind
// (no shared-memory framebuffer, no SDL window surface that would outlive the frame).
#pragma once

#include <SDL.h>

namespace qv {

// Copies `picture` (ARGB8888, the window's size) onto `window` and waits until the X server has it. False
// when the window is no X11 window or its pixels are laid out otherwise (the picture is then not shown).
bool ShowPictureOnX11Window(SDL_Window* window, const SDL_Surface* picture);

}  // namespace qv
