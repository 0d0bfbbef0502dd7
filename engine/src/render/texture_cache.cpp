/*
 * Makes a texture the first time its key is asked for, returns the same id afterwards and destroys
 * them all through the painter at the end.
 */
#include "engine/render/texture_cache.h"

namespace qv {

TextureCache::~TextureCache() {
    for (auto& [key, id] : textures_) painter_.DestroyTexture(id);
}

TextureId TextureCache::GetOrCreate(
    const std::string& key,
    const std::function<void(int& width, int& height, std::vector<uint8_t>& rgba)>& make) {
    auto it = textures_.find(key);
    if (it != textures_.end()) return it->second;
    int w = 0, h = 0;
    std::vector<uint8_t> rgba;
    make(w, h, rgba);
    TextureId id = kNoTexture;
    if (w > 0 && h > 0 && rgba.size() == static_cast<size_t>(w) * h * 4)
        id = painter_.CreateTexture(w, h, rgba.data());
    // A failed make is stored as kNoTexture too, so it is not repeated.
    textures_[key] = id;
    return id;
}

}  // namespace qv
