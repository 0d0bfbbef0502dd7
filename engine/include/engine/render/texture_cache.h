// Textures a painter made for the world renderers (procedural strip patterns), by a key the renderer
// chooses. Owned by the render system; released with it.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "engine/render/painter.h"

namespace qv {

class TextureCache {
  public:
    explicit TextureCache(Painter& painter) : painter_(painter) {}
    ~TextureCache();
    TextureCache(const TextureCache&) = delete;
    TextureCache& operator=(const TextureCache&) = delete;

    // The texture under `key`; made once by `make`, which fills width, height and RGBA8 pixels.
    TextureId GetOrCreate(
        const std::string& key,
        const std::function<void(int& width, int& height, std::vector<uint8_t>& rgba)>& make);
    size_t size() const { return textures_.size(); }

  private:
    Painter& painter_;
    std::map<std::string, TextureId> textures_;
};

}  // namespace qv
