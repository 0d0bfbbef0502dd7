/*
 * Copies its two settings to the WorldRenderer on the same object, once, in OnCreated. Later
 * changes to the fields are not passed on, and an object without a renderer gets only a warning.
 */
#include "game/tools/set_render_layer.h"

#include "engine/log.h"
#include "engine/object.h"
#include "engine/render/world_renderer.h"

namespace qv {

void SetRenderLayer::OnCreated() {
    WorldRenderer* renderer = object().GetComponent<WorldRenderer>();
    if (!renderer) {
        Log::Warning("SetRenderLayer on '" + object().name() + "': the object has no renderer to put on '" +
                     sortingLayerName + "'");
        return;
    }
    renderer->drawingLayer = sortingLayerName;
    renderer->orderInLayer = sortingOrder;
}

}  // namespace qv
