#include "engine/ui/canvas.h"

#include "engine/engine.h"
#include "engine/ui/ui_system.h"

namespace qv {

namespace {

Vec2 CurrentWindowSize() {
    // The running engine's interface system knows the window; a canvas outside any engine (a template being
    // built) lays out at the reference size.
    Engine* engine = Engine::Current();
    UiSystem* ui = engine ? engine->GetSystem<UiSystem>() : nullptr;
    return ui ? ui->windowSize() : Vec2{Canvas::REFERENCE_WIDTH, Canvas::REFERENCE_HEIGHT};
}

}  // namespace

Vec2 Canvas::windowSize() const {
    return CurrentWindowSize();
}

RectFrame Canvas::WindowFrame() {
    return {{0.0f, 0.0f, CurrentWindowSize().x / WindowScale(), REFERENCE_HEIGHT}, {}, {1.0f, 1.0f}};
}

float Canvas::scale() const {
    return WindowScale();
}

float Canvas::WindowScale() {
    Vec2 w = CurrentWindowSize();
    return w.y > 0.0f ? w.y / REFERENCE_HEIGHT : 1.0f;
}

RectFrame Canvas::frame() const {
    const UiBox b = box();
    if (minWidth <= 0.0f || b.w >= minWidth) return {b, {}, {1.0f, 1.0f}};
    const float k = b.w / minWidth;
    return {{0.0f, 0.0f, minWidth, b.h / k}, {}, {k, k}};
}

UiBox Canvas::box() const {
    Vec2 w = windowSize();
    float s = scale();
    return {0.0f, 0.0f, w.x / s, REFERENCE_HEIGHT};
}

}  // namespace qv
