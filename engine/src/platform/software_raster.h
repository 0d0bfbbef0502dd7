// The headless twin's own rasteriser: the painter's batches drawn on the CPU into an ARGB8888 surface,
// the way the window's GPU draws them (pixel centres at +0.5, straight-alpha blending, bilinear or
// nearest texels, premultiplied render textures).
//
// Why not SDL's software renderer: it rasterises each blended triangle into a temporary surface as large as
// the triangle's bounding box and blends that back, so the one-pixel feathered rims of vector art (long,
// thin, blended triangles) cost a fresh allocation and a bounding box of pixels each, and textured triangles
// go through its slowest per-pixel path. Here a triangle costs the pixels it covers, with whole spans
// filled or blitted where the colour or the texel mapping allows.
#pragma once

#include <memory>
#include <vector>

#include "platform/paint_backend.h"

namespace qv {

class SoftwareRaster : public PaintBackend {
  public:
    explicit SoftwareRaster(SDL_Surface* screen);  // ARGB8888, not owned
    ~SoftwareRaster() override;
    // Draws on another screen from now on (a window's picture after a resize); textures are kept.
    void SetScreen(SDL_Surface* screen);

    int width() const override { return screen_.width; }
    int height() const override { return screen_.height; }
    BackendTexture CreateTexture(int width, int height, const uint8_t* rgba, bool linear) override;
    BackendTexture CreateTarget(int width, int height) override;
    void DestroyTexture(BackendTexture texture) override;
    void SetTarget(BackendTexture target) override;
    void SetClip(const SDL_Rect* clip) override;
    void Clear(SDL_Color color) override;
    bool ReadAlpha(BackendTexture target, int width, int height, std::vector<uint8_t>& alpha) override;
    bool CopyTexture(BackendTexture texture, TextureCopy& out) override;
    bool FillTarget(BackendTexture target, int width, int height, const uint32_t* argb) override;
    void Draw(BackendTexture texture, const SDL_Vertex* vertices, int vertexCount, const int* indices,
              int indexCount, bool opaque) override;
    bool keepsPicture() const override { return true; }

    struct Texture;

  private:
    struct Surface {
        uint32_t* pixels = nullptr;
        int width = 0;
        int height = 0;
        int pitch = 0;  // in pixels
    };
    void Triangle(const Texture* texture, const SDL_Vertex& a, const SDL_Vertex& b, const SDL_Vertex& c);
    // Two triangles (six vertices) drawn at once when they make an upright rectangle of one colour, or an
    // untinted texture one texel to a pixel or one texel wide; false, and nothing drawn, otherwise.
    bool Rectangle(const Texture* texture, const SDL_Vertex* const six[6]);
    // The rectangle's pixels [x0, x1) × [y0, y1) of an untinted texture one texel wide stretched across it (a
    // sky), as its two triangles draw them; false, and nothing drawn, when its v is not level along the rows.
    bool Column(const Texture* texture, const SDL_Vertex* const six[6], int x0, int x1, int y0, int y1);
    // Untextured triangles from `indices` on that share their first corner and chain round it (c, p0, p1),
    // (c, p1, p2)... in one colour over a convex outline, drawn as one shape: the indices used, or 0 (and
    // nothing drawn) when they are no such fan.
    int Fan(const SDL_Vertex* vertices, int vertexCount, const int* indices, int indexCount);

    Surface screen_;
    Surface target_;
    Texture* targetTexture_ = nullptr;                       // the texture drawn into, if not the screen
    int clipX0_ = 0, clipY0_ = 0, clipX1_ = 0, clipY1_ = 0;  // half-open
    bool clipped_ = false;
    SDL_Rect clip_{};
};

}  // namespace qv
