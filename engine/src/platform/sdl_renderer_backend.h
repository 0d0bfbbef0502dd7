// The painter's backend on an SDL renderer (the window's): one SDL_RenderGeometry per batch, all of them
// blended, so the GPU sees a handful of draw calls a frame.
#pragma once

#include "platform/paint_backend.h"

namespace qv {

class SdlRendererBackend : public PaintBackend {
  public:
    explicit SdlRendererBackend(SDL_Renderer* renderer);  // not owned

    int width() const override;
    int height() const override;
    BackendTexture CreateTexture(int width, int height, const uint8_t* rgba, bool linear) override;
    BackendTexture CreateTarget(int width, int height) override;
    void DestroyTexture(BackendTexture texture) override;
    void SetTarget(BackendTexture target) override;
    void SetClip(const SDL_Rect* clip) override;
    void Clear(SDL_Color color) override;
    bool ReadAlpha(BackendTexture target, int width, int height, std::vector<uint8_t>& alpha) override;
    bool FillTarget(BackendTexture target, int width, int height, const uint32_t* argb) override;
    void Draw(BackendTexture texture, const SDL_Vertex* vertices, int vertexCount, const int* indices,
              int indexCount, bool opaque) override;
    void Finish() override;
    bool keepsPicture() const override { return kept_; }
    void KeepPicture(bool keep) override { keep_ = keep; }
    // The window's own back buffer keeps the last frame (it is presented without a swap): frames are drawn
    // straight into it, and none is copied.
    void SetWindowKeepsPicture(bool keeps) { windowKeeps_ = keeps; }
    ~SdlRendererBackend() override;

  private:
    // The screen's picture lives in a texture of the window's size, copied to the window at the end of each
    // frame: what was presented is gone, and a frame drawn only where it changed needs the last one.
    void BindScreen();
    // After SDL made a texture: its renderer's idea of the GL state agrees with GL's again.
    void Settle(SDL_Texture* made);

    SDL_Renderer* renderer_;
    SDL_BlendMode premultiplied_;
    SDL_Texture* frame_ = nullptr;
    int frameWidth_ = 0, frameHeight_ = 0;
    // A pixel read last after every read-back (see ReadAlpha), never drawn.
    SDL_Texture* readScratch_ = nullptr;
    bool screenBound_ = false;       // frame_ is the renderer's target now
    SDL_Texture* target_ = nullptr;  // the texture drawn into, or null for the screen
    bool clipOn_ = false;
    SDL_Rect clip_{};
    bool keep_ = false;  // this frame goes into frame_ (else straight to the window)
    bool kept_ = false;  // frame_ (or the window) holds the last finished frame
    bool windowKeeps_ = false;
    bool openGl_ = false;  // SDL's desktop GL renderer
};

}  // namespace qv
