// Draws a sprite from the sprite library with its object.
#pragma once

#include <string>

#include "engine/render/world_renderer.h"

namespace qv {

struct Sprite;

class SpriteRenderer : public WorldRenderer {
  public:
    std::string sprite;  // name in the sprite library ("bike_frame" → data/sprites/bike_frame.json)

    template <class F>
    static void Reflect(F& f) {
        ReflectRenderer(f);
        f.Field("sprite", &SpriteRenderer::sprite);
    }

    void Draw(RenderContext& ctx) override;
    bool LocalBounds(Rect2& out) const override;

  private:
    const Sprite* Resolve() const;
    mutable const Sprite* cached_ = nullptr;
    mutable std::string cachedName_;
};

}  // namespace qv
