// What a window's surface shows, as the desktop was given it: for the tests of a window drawn by the game's
// own rasteriser.
#pragma once

#include <SDL.h>

#include <vector>

#include "engine/math.h"

namespace qv {

inline std::vector<Color> WindowSurfacePixels(SDL_Window* window) {
    std::vector<Color> out;
    SDL_Surface* s = window ? SDL_GetWindowSurface(window) : nullptr;
    if (!s) return out;
    for (int y = 0; y < s->h; ++y)
        for (int x = 0; x < s->w; ++x) {
            Uint32 pixel = 0;
            SDL_memcpy(&pixel,
                       static_cast<const Uint8*>(s->pixels) + y * s->pitch + x * s->format->BytesPerPixel,
                       s->format->BytesPerPixel);
            Uint8 r, g, b;
            SDL_GetRGB(pixel, s->format, &r, &g, &b);
            out.push_back({r / 255.0f, g / 255.0f, b / 255.0f, 1.0f});
        }
    return out;
}

}  // namespace qv
