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
    void Draw(BackendTexture texture, const SDL_Vertex* vertices, int vertexCount, const int* indices,
              int indexCount) override;
    void Finish() override { SDL_RenderFlush(renderer_); }

  private:
    SDL_Renderer* renderer_;
    SDL_BlendMode premultiplied_;
};

}  // namespace qv
