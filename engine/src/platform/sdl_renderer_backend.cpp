#include "platform/sdl_renderer_backend.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "engine/log.h"

namespace qv {

SdlRendererBackend::SdlRendererBackend(SDL_Renderer* renderer)
    : renderer_(renderer),
      premultiplied_(SDL_ComposeCustomBlendMode(
          SDL_BLENDFACTOR_ONE, SDL_BLENDFACTOR_ONE_MINUS_SRC_ALPHA, SDL_BLENDOPERATION_ADD,
          SDL_BLENDFACTOR_ONE, SDL_BLENDFACTOR_ONE_MINUS_SRC_ALPHA, SDL_BLENDOPERATION_ADD)) {
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
    SDL_RendererInfo info;
    openGl_ = SDL_GetRendererInfo(renderer_, &info) == 0 && std::strcmp(info.name, "opengl") == 0;
}

void SdlRendererBackend::Settle(SDL_Texture* made) {
    // SDL's desktop GL renderer turns texturing off after making a texture but still believes it on, so
    // without shaders the next textured draws came out in their vertex colours only (a white sky, blank
    // layers) until an untextured draw put it right. Unbinding the new texture leaves SDL's belief and
    // GL's state the same: off. (Drawing with shaders never looks at it.)
    if (openGl_ && made) SDL_GL_UnbindTexture(made);
}

int SdlRendererBackend::width() const {
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(renderer_, &w, &h);
    return w;
}

int SdlRendererBackend::height() const {
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(renderer_, &w, &h);
    return h;
}

BackendTexture SdlRendererBackend::CreateTexture(int width, int height, const uint8_t* rgba, bool linear) {
    SDL_Texture* tex =
        SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, width, height);
    if (!tex) {
        Log::Error(std::string("Texture not made: ") + SDL_GetError());
        return nullptr;
    }
    SDL_UpdateTexture(tex, nullptr, rgba, width * 4);
    SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(tex, linear ? SDL_ScaleModeLinear : SDL_ScaleModeNearest);
    Settle(tex);
    return tex;
}

BackendTexture SdlRendererBackend::CreateTarget(int width, int height) {
    SDL_Texture* tex =
        SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, width, height);
    if (!tex) {
        Log::Error(std::string("Render texture not made: ") + SDL_GetError());
        return nullptr;
    }
    // Drawn 1:1 at whole pixels, so the nearest texel is the exact one.
    SDL_SetTextureScaleMode(tex, SDL_ScaleModeNearest);
    SDL_SetTextureBlendMode(tex, premultiplied_);
    Settle(tex);
    SDL_Texture* previous = SDL_GetRenderTarget(renderer_);
    SDL_SetRenderTarget(renderer_, tex);
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 0);
    SDL_RenderClear(renderer_);
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
    SDL_SetRenderTarget(renderer_, previous);
    return tex;
}

void SdlRendererBackend::DestroyTexture(BackendTexture texture) {
    if (texture) SDL_DestroyTexture(static_cast<SDL_Texture*>(texture));
}

SdlRendererBackend::~SdlRendererBackend() {
    if (frame_) SDL_DestroyTexture(frame_);
    if (readScratch_) SDL_DestroyTexture(readScratch_);
}

void SdlRendererBackend::BindScreen() {
    if (target_ || screenBound_) return;
    screenBound_ = true;
    if (!keep_ || windowKeeps_) {  // a frame that changes all over goes straight to the window: no copy
        SDL_SetRenderTarget(renderer_, nullptr);
        SDL_RenderSetClipRect(renderer_, clipOn_ ? &clip_ : nullptr);
        return;
    }
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(renderer_, &w, &h);
    if (frame_ && (w != frameWidth_ || h != frameHeight_)) {
        SDL_DestroyTexture(frame_);
        frame_ = nullptr;
    }
    if (!frame_ && w > 0 && h > 0) {
        frame_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, w, h);
        if (frame_) {
            SDL_SetTextureBlendMode(frame_, SDL_BLENDMODE_NONE);
            SDL_SetTextureScaleMode(frame_, SDL_ScaleModeNearest);
            Settle(frame_);
            frameWidth_ = w, frameHeight_ = h;
        } else {
            Log::Warning(std::string("Frames are drawn whole, straight to the window: ") + SDL_GetError());
        }
    }
    SDL_SetRenderTarget(renderer_, frame_);
    SDL_RenderSetClipRect(renderer_, clipOn_ ? &clip_ : nullptr);
}

void SdlRendererBackend::SetTarget(BackendTexture target) {
    target_ = static_cast<SDL_Texture*>(target);
    clipOn_ = false;  // the painter sets its clip again after a change of target
    screenBound_ = false;
    if (target_)
        SDL_SetRenderTarget(renderer_, target_);
    else
        BindScreen();
}

void SdlRendererBackend::SetClip(const SDL_Rect* clip) {
    BindScreen();
    clipOn_ = clip != nullptr;
    if (clip) clip_ = *clip;
    SDL_RenderSetClipRect(renderer_, clip);
}

void SdlRendererBackend::Clear(SDL_Color c) {
    BindScreen();
    SDL_SetRenderDrawColor(renderer_, c.r, c.g, c.b, c.a);
    SDL_RenderClear(renderer_);
}

bool SdlRendererBackend::ReadAlpha(BackendTexture target, int width, int height,
                                   std::vector<uint8_t>& alpha) {
    auto* tex = static_cast<SDL_Texture*>(target);
    if (!tex || width <= 0 || height <= 0) return false;
    // Read in bands of rows: a layer as wide as a few screens costs no more than a band's pixels at a time.
    constexpr int BAND_ROWS = 32;
    std::vector<uint32_t> band(static_cast<size_t>(width) * BAND_ROWS);
    alpha.resize(static_cast<size_t>(width) * height);
    SDL_Texture* previous = SDL_GetRenderTarget(renderer_);
    SDL_SetRenderTarget(renderer_, tex);
    bool read = true;
    for (int y = 0; y < height && read; y += BAND_ROWS) {
        const SDL_Rect rows{0, y, width, std::min(BAND_ROWS, height - y)};
        read = SDL_RenderReadPixels(renderer_, &rows, SDL_PIXELFORMAT_ARGB8888, band.data(), width * 4) == 0;
        const size_t n = static_cast<size_t>(rows.w) * rows.h;
        for (size_t i = 0; i < n && read; ++i)
            alpha[static_cast<size_t>(y) * width + i] = static_cast<uint8_t>(band[i] >> 24);
    }
    // A software GL keeps hold of the texture it last read back, and then finishes all the drawing queued
    // before each later frame's use of it: every riding frame that shows this layer waited on the
    // rasteriser halfway through. One pixel of a texture never drawn is read last instead.
    if (!readScratch_) {
        readScratch_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, 1, 1);
        Settle(readScratch_);
    }
    if (readScratch_ && SDL_SetRenderTarget(renderer_, readScratch_) == 0) {
        const SDL_Rect one{0, 0, 1, 1};
        uint32_t pixel = 0;
        SDL_RenderReadPixels(renderer_, &one, SDL_PIXELFORMAT_ARGB8888, &pixel, 4);
    }
    SDL_SetRenderTarget(renderer_, previous);
    // A change of target drops the clip; the one the painter set goes back.
    SDL_RenderSetClipRect(renderer_, clipOn_ ? &clip_ : nullptr);
    return read;
}

bool SdlRendererBackend::FillTarget(BackendTexture target, int width, int height, const uint32_t* argb) {
    auto* tex = static_cast<SDL_Texture*>(target);
    int w = 0, h = 0;
    if (!tex || !argb || SDL_QueryTexture(tex, nullptr, nullptr, &w, &h) != 0 || w != width || h != height)
        return false;
    return SDL_UpdateTexture(tex, nullptr, argb, width * 4) == 0;
}

void SdlRendererBackend::Draw(BackendTexture texture, const SDL_Vertex* vertices, int vertexCount,
                              const int* indices, int indexCount, bool opaque) {
    BindScreen();
    // Blending reads every pixel under the triangles back; a software GL fills an opaque draw without it
    // for about two thirds of the cost, and one that covers a whole tile makes it drop what was under it.
    auto* tex = static_cast<SDL_Texture*>(texture);
    SDL_BlendMode blend = SDL_BLENDMODE_BLEND;
    if (opaque) {
        if (tex) {
            SDL_GetTextureBlendMode(tex, &blend);
            SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_NONE);
        } else {
            SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
        }
    }
    SDL_RenderGeometry(renderer_, tex, vertices, vertexCount, indices, indexCount);
    if (opaque) {
        if (tex)
            SDL_SetTextureBlendMode(tex, blend);
        else
            SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
    }
}

void SdlRendererBackend::Finish() {
    if (frame_ && keep_ && !windowKeeps_) {
        SDL_SetRenderTarget(renderer_, nullptr);
        SDL_RenderSetClipRect(renderer_, nullptr);
        SDL_RenderCopy(renderer_, frame_, nullptr, nullptr);
    }
    kept_ = windowKeeps_ || (keep_ && frame_);
    screenBound_ = false;
    SDL_RenderFlush(renderer_);
}

}  // namespace qv
