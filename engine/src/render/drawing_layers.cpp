/*
 * Maps a drawing layer's name to its index in DRAWING_LAYERS, warning once per unknown name.
 */
#include "engine/render/drawing_layers.h"

#include <set>
#include <string>

#include "engine/log.h"

namespace qv {

int DrawingLayerOrder(std::string_view name) {
    for (size_t i = 0; i < DRAWING_LAYERS.size(); ++i)
        if (DRAWING_LAYERS[i] == name) return static_cast<int>(i);
    static std::set<std::string, std::less<>> reported;
    if (reported.find(name) == reported.end()) {
        reported.emplace(name);
        Log::Warning("Unknown drawing layer \"" + std::string(name) + "\"; drawing it with \"Default\"");
    }
    // Relies on "Default" being in DRAWING_LAYERS; without it this recursion would not end.
    return DrawingLayerOrder("Default");
}

}  // namespace qv
