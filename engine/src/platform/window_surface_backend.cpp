#include "platform/window_surface_backend.h"

#include <algorithm>
#include <cstring>

#include "engine/log.h"

namespace qv {

std::unique_ptr<WindowSurfaceBackend> WindowSurfaceBackend::ForWindow(SDL_Window* window,
                                                                      std::string& error) {
    SDL_Surface* surface = window ? SDL_GetWindowSurface(window) : nullptr;
    if (!surface) {
        error = std::string("no surface for the window: ") + SDL_GetError();
        return nullptr;
    }
    std::unique_ptr<WindowSurfaceBackend> backend(new WindowSurfaceBackend(window));
    if (!backend->MakePicture(surface->w, surface->h)) {
        error = std::string("no picture for the window: ") + SDL_GetError();
        return nullptr;
    }
    return backend;
}

std::unique_ptr<WindowSurfaceBackend> WindowSurfaceBackend::ForPicture(int width, int height) {
    std::unique_ptr<WindowSurfaceBackend> backend(new WindowSurfaceBackend(nullptr));
    if (!backend->MakePicture(width, height)) return nullptr;
    return backend;
}

WindowSurfaceBackend::~WindowSurfaceBackend() {
    raster_.reset();
    if (picture_) SDL_FreeSurface(picture_);
}

bool WindowSurfaceBackend::MakePicture(int width, int height) {
    // The rasteriser writes ARGB8888. A window that shows XRGB8888 (most X servers) has the same layout with
    // the alpha byte unused, so the picture takes the window's format and each frame goes over as a plain
    // copy instead of SDL's converting blit.
    SDL_Surface* shown = window_ ? SDL_GetWindowSurface(window_) : nullptr;
    const Uint32 format = shown && shown->format->format == SDL_PIXELFORMAT_RGB888 ? SDL_PIXELFORMAT_RGB888
                                                                                   : SDL_PIXELFORMAT_ARGB8888;
    SDL_Surface* picture =
        SDL_CreateRGBSurfaceWithFormat(0, std::max(1, width), std::max(1, height), 32, format);
    if (!picture) return false;
    SDL_FillRect(picture, nullptr, 0xff000000u);
    // Copied to the window as it is, whatever its alpha.
    SDL_SetSurfaceBlendMode(picture, SDL_BLENDMODE_NONE);
    if (raster_)
        raster_->SetScreen(picture);
    else
        raster_ = std::make_unique<SoftwareRaster>(picture);
    if (picture_) SDL_FreeSurface(picture_);
    picture_ = picture;
    return true;
}

bool WindowSurfaceBackend::ShowOn(SDL_Window* window, std::string& error) {
    SDL_Surface* surface = window ? SDL_GetWindowSurface(window) : nullptr;
    if (!surface) {
        error = std::string("no surface for the window: ") + SDL_GetError();
        return false;
    }
    window_ = window;
    if (surface->w != picture_->w || surface->h != picture_->h) return true;
    if (surface->format->format == SDL_PIXELFORMAT_RGB888 &&
        picture_->format->format != SDL_PIXELFORMAT_RGB888) {
        // Into the window's format, as MakePicture would have made it: the same layout, so the pixels
        // move as they are and every frame after goes over as a plain copy.
        SDL_Surface* drawn = picture_;
        picture_ = nullptr;
        if (!MakePicture(drawn->w, drawn->h)) {
            picture_ = drawn;  // still the rasteriser's screen; shown through SDL's converting copy
        } else {
            for (int y = 0; y < drawn->h; ++y)
                std::memcpy(static_cast<char*>(picture_->pixels) + static_cast<size_t>(y) * picture_->pitch,
                            static_cast<const char*>(drawn->pixels) + static_cast<size_t>(y) * drawn->pitch,
                            static_cast<size_t>(drawn->w) * 4);
            SDL_FreeSurface(drawn);
        }
    }
    Present(nullptr);
    return true;
}

bool WindowSurfaceBackend::FollowWindow() {
    if (!window_) return false;
    SDL_Surface* surface = SDL_GetWindowSurface(window_);
    if (!surface || (surface->w == picture_->w && surface->h == picture_->h)) return false;
    if (!MakePicture(surface->w, surface->h)) {
        Log::Warning(std::string("The window's picture keeps its size: ") + SDL_GetError());
        return false;
    }
    return true;
}

void WindowSurfaceBackend::Present(const std::vector<SDL_Rect>* changed) {
    if (!window_) return;
    SDL_Surface* surface = SDL_GetWindowSurface(window_);
    if (!surface) return;
    // A window surface made anew (the window was resized or shown again) holds nothing of the last frame.
    if (surface != shownOn_ || surface->w != picture_->w || surface->h != picture_->h) changed = nullptr;
    shownOn_ = surface;
    if (!changed) {
        SDL_BlitSurface(picture_, nullptr, surface, nullptr);
        SDL_UpdateWindowSurface(window_);
        return;
    }
    for (SDL_Rect r : *changed) {
        SDL_Rect at = r;
        SDL_BlitSurface(picture_, &r, surface, &at);
    }
    SDL_UpdateWindowSurfaceRects(window_, changed->data(), static_cast<int>(changed->size()));
}

}  // namespace qv
