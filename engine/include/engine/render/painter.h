// The one drawing surface every picture goes through: the window and the headless twin implement it, and
// everything above (world renderers, interface widgets, the gallery) draws only with it. Coordinates are
// pixels of the target, origin top-left, y down.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/math.h"

namespace qv {

struct PaintVertex {
    Vec2 position;  // pixels
    Color color;
    Vec2 uv;  // texture coordinates, 0..1; ignored without a texture
};

enum class TextAlign { Left, Center, Right };

struct TextStyle {
    float size = 32.0f;  // pixel height of the font
    Color color = Color::White();
    TextAlign align = TextAlign::Left;
    bool bold = false;
    float outline = 0.0f;  // outline thickness in pixels, 0 for none
    Color outlineColor = Color::Black();
    Vec2 shadowOffset;  // pixels; zero for no shadow
    Color shadowColor = {0, 0, 0, 0.5f};
};

// What a painter handed to its backend since the stats were last reset: each geometry submission,
// rectangle fill and texture blit is one draw call; a rectangle or blit counts as two triangles.
struct PaintStats {
    int drawCalls = 0;
    int triangles = 0;
    // Where the frame was drawn only where it changed, the pixels redrawn (-1: the frame was drawn whole,
    // 0: it did not change and was not drawn at all).
    int64_t redrawnPixels = -1;
};

// What a painter holds for text: the rasterised lines' texture bytes and the fonts open (memory figures for
// tests and benchmarks).
struct TextMemory {
    size_t lineBytes = 0;
    size_t fonts = 0;
};

// A texture made by the painter (a repeating strip for ground, a rasterised text, an offscreen layer).
using TextureId = uint32_t;
constexpr TextureId kNoTexture = 0;

class Painter {
  public:
    virtual ~Painter() = default;

    virtual int width() const = 0;
    virtual int height() const = 0;

    virtual void Clear(Color color) = 0;
    // A clear of a screen that what is drawn next covers whole with opaque art: nothing of it shows, so a
    // painter may leave it out, but a frame redrawn only where it changed still starts from it.
    virtual void ClearCovered(Color color) { Clear(color); }
    // Triangles, three indices each; colours blend with straight alpha.
    virtual void DrawTriangles(const PaintVertex* vertices, int vertexCount, const int* indices,
                               int indexCount, TextureId texture = kNoTexture) = 0;
    // An axis-aligned rectangle of one colour; the cheapest way to cover a large area (backgrounds, bands of
    // a gradient). Same as two triangles.
    virtual void FillRect(float x, float y, float w, float h, Color color) {
        const PaintVertex v[4] = {{{x, y}, color, {}},
                                  {{x + w, y}, color, {}},
                                  {{x + w, y + h}, color, {}},
                                  {{x, y + h}, color, {}}};
        const int idx[6] = {0, 1, 3, 1, 2, 3};
        DrawTriangles(v, 4, idx, 6);
    }
    // An upright rounded rectangle of one colour with smooth corners, if the painter has a fast way to draw
    // one (returns false otherwise, and the caller tessellates it). Edges land on whole pixels.
    virtual bool FillRoundedRect(float /*x*/, float /*y*/, float /*w*/, float /*h*/, float /*radius*/,
                                 Color /*color*/) {
        return false;
    }
    // Clips every following draw to the rectangle; an empty rectangle (w or h <= 0) turns clipping off.
    virtual void SetClip(float x, float y, float w, float h) = 0;

    // Text, with its baseline box starting at `topLeft` (aligned within `boxWidth` when it is > 0).
    virtual void DrawText(const std::string& utf8, Vec2 topLeft, float boxWidth, const TextStyle& style) = 0;
    // Width and height in pixels the text takes in this style.
    virtual Vec2 MeasureText(const std::string& utf8, const TextStyle& style) = 0;

    // RGBA8 pixels, row by row from the top; the painter keeps its own copy.
    virtual TextureId CreateTexture(int width, int height, const uint8_t* rgba) = 0;
    virtual void DestroyTexture(TextureId texture) = 0;
    // Every texel of `texture` is fully opaque (a render texture, as read back): a painter may draw it in
    // opaque colours without blending. Textures made from pixels are looked at when they are made.
    virtual void MarkOpaque(TextureId /*texture*/) {}

    // A texture to draw into (cleared to transparent), for art that is drawn once and shown many times;
    // kNoTexture when the painter cannot make one. Drawn with, it shows what was drawn into it.
    virtual TextureId CreateRenderTexture(int /*width*/, int /*height*/) { return kNoTexture; }
    // Every following draw goes into `target` (a render texture), or the screen with kNoTexture. Clipping is
    // off after a change. False, and nothing changes, for a texture that is not a render texture.
    virtual bool SetRenderTarget(TextureId target) { return target == kNoTexture; }
    // The alpha of every pixel of a render texture `width` × `height`, row by row from the top, as it was
    // drawn by the end of the last frame (what this frame draws into it may not be there yet). False when
    // the painter cannot read it back.
    virtual bool ReadTextureAlpha(TextureId /*texture*/, int /*width*/, int /*height*/,
                                  std::vector<uint8_t>& /*alpha*/) {
        return false;
    }

    virtual TextMemory textMemory() const { return {}; }

    // Counted by the painter as it draws; the render system resets them at the start of every frame.
    const PaintStats& stats() const { return stats_; }
    void ResetStats() { stats_ = {}; }

  protected:
    PaintStats stats_;
};

}  // namespace qv
