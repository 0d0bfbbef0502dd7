// The headless twin: the painter's batches rasterised on the CPU (SoftwareRaster) into a surface in memory.
// No display, no GPU, no video driver; frames advance by a fixed 1 / targetFrameRate so runs are
// repeatable.
#pragma once

#include <SDL.h>

#include <memory>

#include "engine/render/display.h"
#include "platform/sdl_painter.h"
#include "platform/software_raster.h"

namespace qv {

class SdlHeadlessScreen : public Display {
  public:
    static std::unique_ptr<SdlHeadlessScreen> Create(int width, int height, std::string& error,
                                                     bool drawChangesOnly = false);
    ~SdlHeadlessScreen() override;

    Painter& painter() override { return *painter_; }
    bool headless() const override { return true; }
    int width() const override { return surface_->w; }
    int height() const override { return surface_->h; }
    bool SaveScreenshot(const std::string& path, std::string& error) override;
    Color ReadPixel(int x, int y) override;
    float WaitForNextFrame(const Engine& engine) override;
    void EndFrame(Engine& engine) override;

    SDL_Surface* surface() const { return surface_; }

  private:
    SdlHeadlessScreen() = default;
    SDL_Surface* surface_ = nullptr;
    std::unique_ptr<SoftwareRaster> raster_;
    std::unique_ptr<SdlPainter> painter_;
};

// Reads one pixel of a surface as a colour (both backends' ReadPixel).
Color ReadSurfacePixel(SDL_Surface* surface, int x, int y);
// Writes a surface as PNG, creating the file's directory first.
bool SaveSurfacePng(SDL_Surface* surface, const std::string& path, std::string& error);

}  // namespace qv
