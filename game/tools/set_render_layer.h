// Puts the renderer of its own object on a chosen drawing layer and order when the object is created, for
// art whose template cannot say it itself (a piece drawn by a shared effect or a copied mesh).
#pragma once

#include <cstdint>
#include <string>

#include "engine/component.h"
#include "engine/reflection.h"

namespace qv {

class SetRenderLayer : public Component {
  public:
    std::string sortingLayerName = "Default";  // one of the drawing layers (engine/render/drawing_layers.h)
    int32_t sortingOrder = 0;                  // higher draws on top within the layer

    template <class F>
    static void Reflect(F& f) {
        f.Field("sortingLayerName", &SetRenderLayer::sortingLayerName);
        f.Field("sortingOrder", &SetRenderLayer::sortingOrder);
    }

    void OnCreated() override;
};

}  // namespace qv
