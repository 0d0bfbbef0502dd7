// A cached picture blitted one texel to a pixel with its top-left at (x, y), in bands of columns: each band
// only over its inked rows (from `opacity`, when known) and not over the rows `hidden` covers (when given),
// bands that come out alike merged into one quad. Without either, one quad of the whole texture.
// `column`: the texture is one column of texels, stretched over `width` pixels.
#pragma once

#include "engine/render/painter.h"

namespace qv {

struct ArtOpacity;
struct RenderContext;
class ScreenCover;

void BlitVisible(RenderContext& ctx, TextureId texture, int x, int y, int width, int height,
                 const ArtOpacity* opacity, const ScreenCover* hidden, bool column = false);

}  // namespace qv
