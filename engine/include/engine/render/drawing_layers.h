// The named drawing layers, back to front. A world renderer names its layer; renderers draw by layer, then
// by their order in the layer. Unknown names draw with "Default" (and are reported once).
#pragma once

#include <array>
#include <string_view>

namespace qv {

inline constexpr std::array<std::string_view, 8> DRAWING_LAYERS = {
    "Background", "Far", "Default", "Ground", "Objects", "Player", "Effects", "Foreground"};

// Position of a layer in DRAWING_LAYERS; the position of "Default" for an unknown name.
int DrawingLayerOrder(std::string_view name);

}  // namespace qv
