#include "engine/render/art_cache.h"

namespace qv {

ArtCache::~ArtCache() {
    for (auto& [key, e] : entries_) painter_.DestroyTexture(e.texture);
}

TextureId ArtCache::Get(uint64_t key, int width, int height, const std::function<void(Painter&)>& draw) {
    auto it = entries_.find(key);
    if (it != entries_.end() && it->second.width == width && it->second.height == height) {
        it->second.lastUsed = frame_;
        return it->second.texture;
    }
    if (it != entries_.end()) {
        painter_.DestroyTexture(it->second.texture);
        entries_.erase(it);
    }
    TextureId texture = painter_.CreateRenderTexture(width, height);
    if (texture == kNoTexture) return kNoTexture;
    painter_.SetRenderTarget(texture);
    draw(painter_);
    painter_.SetRenderTarget(kNoTexture);
    entries_[key] = {texture, width, height, frame_};
    return texture;
}

void ArtCache::EndFrame() {
    ++frame_;
    for (auto it = entries_.begin(); it != entries_.end();) {
        if (frame_ - it->second.lastUsed > FORGET_FRAMES) {
            painter_.DestroyTexture(it->second.texture);
            it = entries_.erase(it);
        } else {
            ++it;
        }
    }
}

size_t ArtCache::pixels() const {
    size_t n = 0;
    for (auto& [key, e] : entries_) n += static_cast<size_t>(e.width) * e.height;
    return n;
}

}  // namespace qv
