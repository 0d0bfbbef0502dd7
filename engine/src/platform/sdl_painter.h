// The Painter on any SDL_Renderer: a window's (GPU or not) or a software renderer drawing into a surface.
// Triangles go through SDL_RenderGeometry with straight-alpha blending; text through SDL2_ttf.
#pragma once

#include <SDL.h>

#include <map>
#include <vector>

#include "engine/render/painter.h"
#include "platform/sdl_text_cache.h"

namespace qv {

class SdlPainter : public Painter {
  public:
    explicit SdlPainter(SDL_Renderer* renderer);  // not owned; must outlive the painter
    ~SdlPainter() override;

    int width() const override;
    int height() const override;
    void Clear(Color color) override;
    void DrawTriangles(const PaintVertex* vertices, int vertexCount, const int* indices, int indexCount,
                       TextureId texture = kNoTexture) override;
    void FillRect(float x, float y, float w, float h, Color color) override;
    bool FillRoundedRect(float x, float y, float w, float h, float radius, Color color) override;
    void SetClip(float x, float y, float w, float h) override;
    void DrawText(const std::string& utf8, Vec2 topLeft, float boxWidth, const TextStyle& style) override;
    Vec2 MeasureText(const std::string& utf8, const TextStyle& style) override;
    TextureId CreateTexture(int width, int height, const uint8_t* rgba) override;
    void DestroyTexture(TextureId texture) override;

    // Once a frame, after drawing: lets the text cache forget what was not drawn lately.
    void EndFrame() { text_.EndFrame(); }
    SDL_Renderer* renderer() const { return renderer_; }
    SdlTextCache& textCache() { return text_; }

  private:
    struct Texture {
        SDL_Texture* texture = nullptr;
        bool opaque = false;  // every texel has alpha 255
    };
    // Queues indices [begin, end) of `indices_` as one geometry call, blended or not.
    void Submit(SDL_Texture* texture, bool blend, size_t begin, size_t end);
    bool IsUprightRect(const int* sixIndices) const;
    template <class F>
    bool DrawUprightRect(SDL_Texture* texture, const int* sixIndices, F&& flushPending);
    void DrawTextLine(SDL_Texture* texture, float x, float y, int w, int h, Color color);

    SDL_Renderer* renderer_;
    SdlTextCache text_;
    std::map<TextureId, Texture> textures_;
    TextureId nextTexture_ = 1;
    bool software_ = false;
    std::vector<SDL_Vertex> scratch_;
    std::vector<int> indices_;
    std::vector<SDL_Vertex> split_;
    std::vector<int> splitIndices_;
    std::vector<std::string> lines_;
    std::map<int, SDL_Texture*> corners_;  // anti-aliased discs by radius, for rounded rectangle corners
};

}  // namespace qv
