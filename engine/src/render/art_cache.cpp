/*
 * Keeps drawn pictures as textures under a key, so that a picture is drawn again only when its
 * size changes or its entry has been dropped. Get fills the cache and stamps each use, Opacity
 * reads the pixels back on demand, and EndFrame advances the frame counter that both rely on. The
 * cache owns the textures, so wherever an entry goes, its texture is destroyed first.
 */
#include "engine/render/art_cache.h"

#include <algorithm>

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
    // A failed creation stores no entry, so the next Get for this key tries again.
    if (texture == kNoTexture) return kNoTexture;
    painter_.SetRenderTarget(texture);
    draw(painter_);
    painter_.SetRenderTarget(kNoTexture);
    Entry& e = entries_[key];
    e.texture = texture;
    e.width = width;
    e.height = height;
    e.lastUsed = e.made = frame_;
    return texture;
}

// Does not stamp lastUsed: finding a picture does not keep it from being forgotten, only Get does.
TextureId ArtCache::Find(uint64_t key, int width, int height) const {
    auto it = entries_.find(key);
    if (it == entries_.end() || it->second.width != width || it->second.height != height) return kNoTexture;
    return it->second.texture;
}

const ArtOpacity* ArtCache::Opacity(uint64_t key) {
    auto it = entries_.find(key);
    if (it == entries_.end()) return nullptr;
    Entry& e = it->second;
    // In the frame a picture was made this returns null and leaves `read` unset, so a later frame
    // still reads it. After that one attempt the stored result is final, even when the read
    // failed.
    if (e.read || e.made == frame_) return e.opacity.get();
    e.read = true;
    std::vector<uint8_t> alpha;
    if (!painter_.ReadTextureAlpha(e.texture, e.width, e.height, alpha)) return nullptr;
    auto o = std::make_unique<ArtOpacity>();
    const int w = e.width, h = e.height;
    o->inkTop.assign(w, 0);
    o->inkBottom.assign(w, 0);
    o->solidTop.assign(w, 0);
    o->solidBottom.assign(w, 0);
    for (int x = 0; x < w; ++x) {
        int first = h, last = -1, runTop = 0, bestTop = 0, bestBottom = 0;
        for (int y = 0; y < h; ++y) {
            const uint8_t a = alpha[static_cast<size_t>(y) * w + x];
            if (a != 0) first = std::min(first, y), last = y;
            // Alphas 0, 255, 255, 128, 255 give ink rows 1 to 5 and the longest solid run 1 to 3,
            // bottoms exclusive; of equal runs the upper one stays.
            if (a != 255) {
                runTop = y + 1;
            } else if (y + 1 - runTop > bestBottom - bestTop) {
                bestTop = runTop, bestBottom = y + 1;
            }
        }
        if (last >= first) o->inkTop[x] = first, o->inkBottom[x] = last + 1;
        o->solidTop[x] = bestTop, o->solidBottom[x] = bestBottom;
    }
    bool solid = true;
    for (int x = 0; x < w && solid; ++x) solid = o->solidTop[x] == 0 && o->solidBottom[x] == h;
    if (solid) painter_.MarkOpaque(e.texture);
    e.opacity = std::move(o);
    return e.opacity.get();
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
