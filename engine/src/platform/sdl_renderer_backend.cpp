#include "platform/sdl_renderer_backend.h"

#include <string>

#include "engine/log.h"

namespace qv {

SdlRendererBackend::SdlRendererBackend(SDL_Renderer* renderer)
    : renderer_(renderer),
      premultiplied_(SDL_ComposeCustomBlendMode(
          SDL_BLENDFACTOR_ONE, SDL_BLENDFACTOR_ONE_MINUS_SRC_ALPHA, SDL_BLENDOPERATION_ADD,
          SDL_BLENDFACTOR_ONE, SDL_BLENDFACTOR_ONE_MINUS_SRC_ALPHA, SDL_BLENDOPERATION_ADD)) {
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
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

void SdlRendererBackend::SetTarget(BackendTexture target) {
    SDL_SetRenderTarget(renderer_, static_cast<SDL_Texture*>(target));
}

void SdlRendererBackend::SetClip(const SDL_Rect* clip) {
    SDL_RenderSetClipRect(renderer_, clip);
}

void SdlRendererBackend::Clear(SDL_Color c) {
    SDL_SetRenderDrawColor(renderer_, c.r, c.g, c.b, c.a);
    SDL_RenderClear(renderer_);
}

void SdlRendererBackend::Draw(BackendTexture texture, const SDL_Vertex* vertices, int vertexCount,
                              const int* indices, int indexCount) {
    SDL_RenderGeometry(renderer_, static_cast<SDL_Texture*>(texture), vertices, vertexCount, indices,
                       indexCount);
}

}  // namespace qv
