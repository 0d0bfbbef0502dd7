// The painter's backend for a window without a GPU renderer: the game's own rasteriser (the headless
// twin's) draws into a picture in memory, and the part of it that changed is copied to the window's surface
// and shown. The picture is the game's own, so it always holds the last frame and a frame may be drawn only
// where it changed.
//
// Why not SDL's software renderer: besides being slow at blended triangles (see software_raster.h), it keeps
// each texel coordinate times the triangle's area in a 32-bit integer, so a large textured triangle (a
// background layer across the window) reads texels far outside its texture and the game crashes. Nor does
// it blend the premultiplied render textures the layers are composited with.
#pragma once

#include <SDL.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/paint_backend.h"
#include "platform/software_raster.h"

namespace qv {

class WindowSurfaceBackend : public PaintBackend {
  public:
    // Null, with the reason in `error`, when the window has no surface to show pictures on.
    static std::unique_ptr<WindowSurfaceBackend> ForWindow(SDL_Window* window, std::string& error);
    // A picture of `width` × `height` for a window not made yet: drawn on, read back, not shown by this
    // backend (Present and FollowWindow do nothing) until ShowOn. Null when there is no memory for it.
    static std::unique_ptr<WindowSurfaceBackend> ForPicture(int width, int height);
    ~WindowSurfaceBackend() override;

    // A picture drawn before its window was made goes on `window`, made since, and the backend draws that
    // window from now on, its textures kept. The picture is shown at once where it is the window's size
    // (else FollowWindow makes it anew). False, with the reason in `error`, when the window has no surface.
    bool ShowOn(SDL_Window* window, std::string& error);
    // Follows the window's size; called before each frame is drawn. True when the picture was made anew at
    // a new size (it must then be drawn whole).
    bool FollowWindow();
    // The finished frame reaches the window: all of it, or only `changed` (rectangles of pixels).
    void Present(const std::vector<SDL_Rect>* changed);
    // The last frame drawn (ARGB8888), for reading back.
    SDL_Surface* picture() const { return picture_; }

    int width() const override { return raster_->width(); }
    int height() const override { return raster_->height(); }
    BackendTexture CreateTexture(int width, int height, const uint8_t* rgba, bool linear) override {
        return raster_->CreateTexture(width, height, rgba, linear);
    }
    BackendTexture CreateTarget(int width, int height) override {
        return raster_->CreateTarget(width, height);
    }
    void DestroyTexture(BackendTexture texture) override { raster_->DestroyTexture(texture); }
    void SetTarget(BackendTexture target) override { raster_->SetTarget(target); }
    void SetClip(const SDL_Rect* clip) override { raster_->SetClip(clip); }
    void Clear(SDL_Color color) override { raster_->Clear(color); }
    bool ReadAlpha(BackendTexture target, int width, int height, std::vector<uint8_t>& alpha) override {
        return raster_->ReadAlpha(target, width, height, alpha);
    }
    bool CopyTexture(BackendTexture texture, TextureCopy& out) override {
        return raster_->CopyTexture(texture, out);
    }
    bool FillTarget(BackendTexture target, int width, int height, const uint32_t* argb) override {
        return raster_->FillTarget(target, width, height, argb);
    }
    void Draw(BackendTexture texture, const SDL_Vertex* vertices, int vertexCount, const int* indices,
              int indexCount, bool opaque) override {
        raster_->Draw(texture, vertices, vertexCount, indices, indexCount, opaque);
    }
    bool keepsPicture() const override { return true; }
    bool keepsBase() const override { return true; }
    bool KeepBase() override { return raster_->KeepBase(); }
    bool RestoreBase(const SDL_Rect& rect) override { return raster_->RestoreBase(rect); }
    void DropBase() override { raster_->DropBase(); }

  private:
    explicit WindowSurfaceBackend(SDL_Window* window) : window_(window) {}
    // A picture of `width` × `height`, black, drawn on from now on.
    bool MakePicture(int width, int height);

    SDL_Window* window_;  // null for a picture shown by someone else
    SDL_Surface* picture_ = nullptr;
    std::unique_ptr<SoftwareRaster> raster_;
    SDL_Surface* shownOn_ = nullptr;  // the window surface the last frame was copied to
};

}  // namespace qv
