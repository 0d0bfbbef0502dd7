// The Painter of both displays, over a PaintBackend (the window's SDL renderer or the twin's rasteriser).
// It batches: consecutive triangles, rectangles and text that share a texture go to the backend as one
// blended call, anti-aliased edges and all, so a frame is a few dozen calls however much art it holds. A
// texture change, a clip change, a clear, a change of render target or the end of the frame hands the batch
// over. Text is rasterised with SDL2_ttf and cached per line.
#pragma once

#include <SDL.h>

#include <map>
#include <vector>

#include "engine/render/painter.h"
#include "platform/paint_backend.h"
#include "platform/sdl_text_cache.h"

namespace qv {

class SdlPainter : public Painter {
  public:
    explicit SdlPainter(PaintBackend& backend);  // not owned; must outlive the painter
    ~SdlPainter() override;

    int width() const override;
    int height() const override;
    void Clear(Color color) override;
    void DrawTriangles(const PaintVertex* vertices, int vertexCount, const int* indices, int indexCount,
                       TextureId texture = kNoTexture) override;
    void FillRect(float x, float y, float w, float h, Color color) override;
    void SetClip(float x, float y, float w, float h) override;
    void DrawText(const std::string& utf8, Vec2 topLeft, float boxWidth, const TextStyle& style) override;
    Vec2 MeasureText(const std::string& utf8, const TextStyle& style) override;
    TextureId CreateTexture(int width, int height, const uint8_t* rgba) override;
    void DestroyTexture(TextureId texture) override;
    TextureId CreateRenderTexture(int width, int height) override;
    bool SetRenderTarget(TextureId target) override;

    // Hands the pending batch to the backend (before pixels are read).
    void Flush();
    // Once a frame, after drawing: everything reaches the target, and the text cache forgets what was not
    // drawn lately.
    void EndFrame();
    SdlTextCache& textCache() { return text_; }

  private:
    struct Texture {
        BackendTexture texture = nullptr;
        bool target = false;
    };
    // Makes room for a draw with `texture`: a different texture than the pending batch's ends that batch.
    void Begin(BackendTexture texture);
    void Quad(BackendTexture texture, float x, float y, float w, float h, SDL_Color color);

    PaintBackend& backend_;
    SdlTextCache text_;
    std::map<TextureId, Texture> textures_;
    TextureId nextTexture_ = 1;
    BackendTexture pending_ = nullptr;
    std::vector<SDL_Vertex> vertices_;
    std::vector<int> indices_;
    bool clipOn_ = false;
    SDL_Rect clip_{};
    std::vector<std::string> lines_;
};

}  // namespace qv
