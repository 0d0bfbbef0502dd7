// Large art that does not change, drawn once into a render texture and blitted from then on (background
// layers: a sky, mountains, a row of trees). An entry is found by a key its renderer makes from what the
// picture depends on (the shapes, the tint, the zoom, the rows of the screen it covers), so a change of
// window size or zoom draws it again, and tiles with the same art share one texture. Entries not used for
// FORGET_FRAMES frames are released. Owned by the render system.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/render/painter.h"

namespace qv {

// Which rows of a cached picture hold anything, column by column, and which are solid: a layer blits only
// its inked rows, and hides what is behind its solid ones.
struct ArtOpacity {
    std::vector<int> inkTop, inkBottom;      // per column: rows [top, bottom) with any alpha; empty if equal
    std::vector<int> solidTop, solidBottom;  // per column: the longest run of fully opaque rows
};

class ArtCache {
  public:
    static constexpr uint64_t FORGET_FRAMES = 120;

    explicit ArtCache(Painter& painter) : painter_(painter) {}
    ~ArtCache();
    ArtCache(const ArtCache&) = delete;
    ArtCache& operator=(const ArtCache&) = delete;

    // The texture under `key`, `width` × `height` pixels; made, and `draw` called with the painter drawing
    // into it, the first time. kNoTexture when the painter has no render textures (draw the art directly).
    TextureId Get(uint64_t key, int width, int height, const std::function<void(Painter&)>& draw);
    // The texture under `key` if it is made at that size, else kNoTexture; nothing is drawn.
    TextureId Find(uint64_t key, int width, int height) const;
    // What of the texture under `key` is inked and solid, read back once from the painter in the first frame
    // after the one that drew it; null until then, or when the painter cannot read textures.
    const ArtOpacity* Opacity(uint64_t key);
    // Once a frame: forgets what has not been used lately.
    void EndFrame();
    size_t size() const { return entries_.size(); }
    // Pixels held by every entry (a memory figure for the benchmarks).
    size_t pixels() const;

  private:
    struct Entry {
        TextureId texture = kNoTexture;
        int width = 0, height = 0;
        uint64_t lastUsed = 0;
        uint64_t made = 0;
        bool read = false;  // the opacity was asked for (and is there if it could be read)
        std::unique_ptr<ArtOpacity> opacity;
    };
    Painter& painter_;
    std::unordered_map<uint64_t, Entry> entries_;
    uint64_t frame_ = 0;
};

}  // namespace qv
