#include "engine/ui/canvas.h"

#include "engine/engine.h"
#include "engine/ui/ui_system.h"

namespace qv {

Vec2 Canvas::windowSize() const {
    // The running engine's interface system knows the window; a canvas outside any engine (a template being
    // built) lays out at the reference size.
    Engine* engine = Engine::Current();
    UiSystem* ui = engine ? engine->GetSystem<UiSystem>() : nullptr;
    return ui ? ui->windowSize() : Vec2{REFERENCE_WIDTH, REFERENCE_HEIGHT};
}

float Canvas::scale() const {
    Vec2 w = windowSize();
    return w.y > 0.0f ? w.y / REFERENCE_HEIGHT : 1.0f;
}

UiBox Canvas::box() const {
    Vec2 w = windowSize();
    float s = scale();
    return {0.0f, 0.0f, w.x / s, REFERENCE_HEIGHT};
}

}  // namespace qv
