/*
 * Renders frames into an ARGB surface in memory and lets callers read them back as single pixels
 * or a PNG. Drawing passes from the painter to the raster and on to the surface, so the three are
 * built from the surface up and torn down in the opposite order. Both ways of reading the image
 * flush the painter first. The two surface helpers at the end work on whatever surface they are
 * given and do not depend on the screen class.
 */
#include "platform/sdl_headless_screen.h"

#include <SDL_image.h>

#include <algorithm>
#include <cstring>
#include <filesystem>

namespace qv {

std::unique_ptr<SdlHeadlessScreen> SdlHeadlessScreen::Create(int width, int height, std::string& error,
                                                             bool drawChangesOnly) {
    // Each side must lie between 1 and 16384; this is checked before anything is allocated.
    if (width <= 0 || height <= 0 || width > 16384 || height > 16384) {
        error = "image size " + std::to_string(width) + "x" + std::to_string(height) + " is out of range";
        return nullptr;
    }
    std::unique_ptr<SdlHeadlessScreen> screen(new SdlHeadlessScreen());
    screen->surface_ = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!screen->surface_) {
        error = std::string("no image for the software twin: ") + SDL_GetError();
        return nullptr;
    }
    // Starts as opaque black, so a read before the first draw gives a defined colour.
    SDL_FillRect(screen->surface_, nullptr, 0xff000000u);
    screen->raster_ = std::make_unique<SoftwareRaster>(screen->surface_);
    screen->painter_ = std::make_unique<SdlPainter>(*screen->raster_);
    screen->painter_->SetSkipUnchangedFrames(drawChangesOnly);
    return screen;
}

// The painter refers to the raster and the raster to the surface, so each goes before what it
// uses. surface_ is null when Create failed to allocate it.
SdlHeadlessScreen::~SdlHeadlessScreen() {
    painter_.reset();
    raster_.reset();
    if (surface_) SDL_FreeSurface(surface_);
}

void SdlHeadlessScreen::EndFrame(Engine&) {
    painter_->EndFrame();
}

// Returns at once without sleeping: a target of 60 gives a step of 1/60 s, and a target of 0 or
// less is treated as 1, giving a full second.
float SdlHeadlessScreen::WaitForNextFrame(const Engine& engine) {
    return 1.0f / static_cast<float>(std::max(1, engine.time().targetFrameRate));
}

bool SdlHeadlessScreen::SaveScreenshot(const std::string& path, std::string& error) {
    // Batches the painter still holds would otherwise be absent from the picture.
    painter_->Flush();
    return SaveSurfacePng(surface_, path, error);
}

Color SdlHeadlessScreen::ReadPixel(int x, int y) {
    painter_->Flush();
    return ReadSurfacePixel(surface_, x, y);
}

Color ReadSurfacePixel(SDL_Surface* surface, int x, int y) {
    // A null surface or a position outside it reads as the clear colour rather than failing.
    if (!surface || x < 0 || y < 0 || x >= surface->w || y >= surface->h) return Color::Clear();
    SDL_LockSurface(surface);
    const uint8_t* row =
        static_cast<const uint8_t*>(surface->pixels) + static_cast<size_t>(y) * surface->pitch;
    Uint32 pixel = 0;
    // Rows are pitch bytes apart, which can exceed width times pixel size. Copying bytes avoids an
    // unaligned read, and the cap keeps the copy inside the 32-bit pixel.
    std::memcpy(&pixel, row + static_cast<size_t>(x) * surface->format->BytesPerPixel,
                std::min<size_t>(4, surface->format->BytesPerPixel));
    SDL_UnlockSurface(surface);
    Uint8 r, g, b, a;
    SDL_GetRGBA(pixel, surface->format, &r, &g, &b, &a);
    return {r / 255.0f, g / 255.0f, b / 255.0f, a / 255.0f};
}

bool SaveSurfacePng(SDL_Surface* surface, const std::string& path, std::string& error) {
    std::error_code ec;
    auto dir = std::filesystem::path(path).parent_path();
    // A bare file name has no parent folder to create. The error code keeps a failure here from
    // throwing; success is judged by the PNG write below.
    if (!dir.empty()) std::filesystem::create_directories(dir, ec);
    // The frame is opaque; a PNG without alpha keeps viewers from showing a checkerboard through it.
    SDL_Surface* rgb = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_RGB24, 0);
    if (!rgb) {
        error = SDL_GetError();
        return false;
    }
    bool ok = IMG_SavePNG(rgb, path.c_str()) == 0;
    if (!ok) error = std::string("cannot write ") + path + ": " + IMG_GetError();
    SDL_FreeSurface(rgb);
    return ok;
}

}  // namespace qv
