/*
 * Draws a sprite chosen by name; Resolve asks the global SpriteLibrary again only when the name
 * differs from the last one asked for, and Draw and LocalBounds both work from that cached
 * pointer.
 */
#include "engine/render/sprite_renderer.h"

#include "engine/render/shape_renderer.h"
#include "engine/render/sprite_library.h"

namespace qv {

const Sprite* SpriteRenderer::Resolve() const {
    if (sprite != cachedName_) {
        cachedName_ = sprite;
        cached_ = sprite.empty() ? nullptr : SpriteLibrary::Global().Find(sprite);
    }
    return cached_;
}

void SpriteRenderer::Draw(RenderContext& ctx) {
    if (const Sprite* s = Resolve()) DrawShapes(*this, s->shapes, ctx);
}

bool SpriteRenderer::LocalBounds(Rect2& out) const {
    const Sprite* s = Resolve();
    if (!s) {
        out = {};
        return true;
    }
    return ShapesBounds(s->shapes, out);
}

}  // namespace qv
