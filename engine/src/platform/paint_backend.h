// Where the painter's batches go: the window's SDL renderer (GPU or not) or the headless twin's own
// rasteriser. The painter hands over one call per run of triangles that share a texture and blending;
// everything else (text, rectangles, clipping) it has already turned into such runs.
#pragma once

#include <SDL.h>

#include <cstdint>
#include <vector>

namespace qv {

// A backend's texture, owned by the backend; null is none (plain colour).
using BackendTexture = void*;

// A texture's pixels taken out of one backend to be made again in another (the window's first frames are
// drawn in software while its GPU renderer starts, and their textures then move to the renderer).
struct TextureCopy {
    int width = 0;
    int height = 0;
    bool linear = false;         // sampled with bilinear filtering
    bool target = false;         // a render target: the pixels are premultiplied
    std::vector<uint32_t> argb;  // ARGB8888, row by row from the top
};

class PaintBackend {
  public:
    virtual ~PaintBackend() = default;

    virtual int width() const = 0;
    virtual int height() const = 0;

    // RGBA8 pixels, straight alpha, row by row from the top. `linear`: sampled with bilinear filtering.
    virtual BackendTexture CreateTexture(int width, int height, const uint8_t* rgba, bool linear) = 0;
    // A texture to draw into, cleared to transparent. What is drawn into it is kept premultiplied, and
    // drawing with it composites it as premultiplied.
    virtual BackendTexture CreateTarget(int width, int height) = 0;
    virtual void DestroyTexture(BackendTexture texture) = 0;
    // Every following call draws into `target` (a texture from CreateTarget), or the screen when null.
    virtual void SetTarget(BackendTexture target) = 0;

    // Pixels of the current target; null turns clipping off.
    virtual void SetClip(const SDL_Rect* clip) = 0;
    virtual void Clear(SDL_Color color) = 0;
    // The alpha of every pixel of `target` (a texture from CreateTarget, `width` × `height`), row by row
    // from the top. False when it cannot be read back. The current target and clip stay as they were.
    virtual bool ReadAlpha(BackendTexture /*target*/, int /*width*/, int /*height*/,
                           std::vector<uint8_t>& /*alpha*/) {
        return false;
    }
    // Triangles (three indices each) blended over the target; a texture's texels are multiplied by the
    // vertex colours. `opaque`: every pixel they reach comes out fully opaque (opaque colours, opaque
    // texels), so what is under them does not matter and a backend may write them without blending.
    virtual void Draw(BackendTexture texture, const SDL_Vertex* vertices, int vertexCount, const int* indices,
                      int indexCount, bool opaque) = 0;
    // The pixels of one of this backend's textures; false when they cannot be read.
    virtual bool CopyTexture(BackendTexture /*texture*/, TextureCopy& /*out*/) { return false; }
    // Sets every pixel of `target` (a texture from CreateTarget of `width` × `height`) to premultiplied
    // ARGB8888 pixels, as if they had been drawn into it. False when it cannot.
    virtual bool FillTarget(BackendTexture /*target*/, int /*width*/, int /*height*/,
                            const uint32_t* /*argb*/) {
        return false;
    }
    // Everything drawn has reached the target (reading pixels or presenting comes next).
    virtual void Finish() {}
    // The screen still holds the last finished frame when the next one starts, so a frame may redraw only
    // where it differs from the last.
    virtual bool keepsPicture() const { return false; }
    // Whether the frame about to be drawn must be kept for the next one (where keeping it costs a copy).
    virtual void KeepPicture(bool /*keep*/) {}

    // A base: a copy of the screen's picture set aside mid-frame, after the calls that are the same frame
    // after frame, so that a place that changes is redrawn by putting the base back there and running only
    // the calls after it. Backends that keep no such copy say so here and ignore the rest.
    virtual bool keepsBase() const { return false; }
    // Sets the screen's picture as it stands now aside (the screen is the target). False when it cannot.
    virtual bool KeepBase() { return false; }
    // The base's pixels inside `rect` back on the screen, whatever the clip. False when there is none of
    // the screen's size.
    virtual bool RestoreBase(const SDL_Rect& /*rect*/) { return false; }
    // The base is not needed any more: its memory goes.
    virtual void DropBase() {}
};

}  // namespace qv
