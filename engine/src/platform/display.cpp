/*
 * Chooses between a headless screen and a window, then registers the display with the engine, its
 * render system first.
 */
#include "engine/render/display.h"

#include "engine/render/render_system.h"
#include "platform/sdl_headless_screen.h"
#include "platform/sdl_window.h"

namespace qv {

std::unique_ptr<Display> Display::Open(const DisplayOptions& options, std::string& error) {
    if (options.headless)
        return SdlHeadlessScreen::Create(options.width, options.height, error, options.drawChangesOnly);
    return SdlWindow::Open(options, error);
}

RenderSystem* Display::Install(Engine& engine, std::unique_ptr<Display> display) {
    if (!display) return nullptr;
    // The render system takes the painter from the display, so this must precede the move below.
    RenderSystem* render = engine.AddSystem(std::make_unique<RenderSystem>(display->painter()));
    engine.AddSystem(std::move(display));
    return render;
}

}  // namespace qv
