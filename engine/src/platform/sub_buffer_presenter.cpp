/*
 * Shows the frames of an X11 window drawn by a software GL through GLX sub-buffer copies.
 * ForCurrentContext tests the video driver, the rasteriser's name, the GLX entry points and the
 * extension list in turn, and any miss gives null. Present works through the pointers found there,
 * so the window's context must be current for both calls.
 */
#include "platform/sub_buffer_presenter.h"

#include <X11/Xlib.h>

#include <cstring>
#include <string>

#include "engine/log.h"

namespace qv {

namespace {

constexpr unsigned GL_RENDERER_NAME = 0x1F01;

// The rasterisers that run on the processor, where a whole-window copy a frame costs more than drawing
// what changed.
bool IsSoftwareRenderer(const char* name) {
    return name &&
           (std::strstr(name, "llvmpipe") || std::strstr(name, "softpipe") || std::strstr(name, "swrast"));
}

}  // namespace

const char* SoftwareGlRenderer() {
    if (!SDL_GL_GetCurrentContext()) return nullptr;
    using GetString = const unsigned char* (*)(unsigned);
    auto getString = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
    const char* renderer = getString ? reinterpret_cast<const char*>(getString(GL_RENDERER_NAME)) : nullptr;
    return IsSoftwareRenderer(renderer) ? renderer : nullptr;
}

std::unique_ptr<SubBufferPresenter> SubBufferPresenter::ForCurrentContext(SDL_Window* window) {
    const char* video = SDL_GetCurrentVideoDriver();
    if (!window || !video || std::strcmp(video, "x11") != 0) return nullptr;
    const char* renderer = SoftwareGlRenderer();
    if (!renderer) return nullptr;
    std::unique_ptr<SubBufferPresenter> p(new SubBufferPresenter());
    p->window_ = window;
    p->copy_ = reinterpret_cast<CopySubBuffer>(SDL_GL_GetProcAddress("glXCopySubBufferMESA"));
    p->display_ = reinterpret_cast<CurrentDisplay>(SDL_GL_GetProcAddress("glXGetCurrentDisplay"));
    p->drawable_ = reinterpret_cast<CurrentDrawable>(SDL_GL_GetProcAddress("glXGetCurrentDrawable"));
    using QueryExtensions = const char* (*)(Display*, int);
    auto query = reinterpret_cast<QueryExtensions>(SDL_GL_GetProcAddress("glXQueryExtensionsString"));
    // All four pointers are needed, and the display and the extension query are called just below.
    if (!p->copy_ || !p->display_ || !p->drawable_ || !query) return nullptr;
    auto* display = static_cast<Display*>(p->display_());
    const char* extensions = display ? query(display, DefaultScreen(display)) : nullptr;
    // GLX may hand out an address for a function it does not support, so a non-null copy_ proves
    // nothing without the extension's name.
    if (!extensions || !std::strstr(extensions, "GLX_MESA_copy_sub_buffer")) return nullptr;
    Log::Info(std::string("Window presents only what changed (") + renderer + ")");
    return p;
}

void SubBufferPresenter::Present(const std::vector<SDL_Rect>* changed) {
    // Asked anew for each frame, so the copy goes to whatever drawable is current now; with no
    // current context nothing is shown.
    void* display = display_();
    const unsigned long drawable = drawable_();
    if (!display || !drawable) return;
    int w = 0, h = 0;
    // The height turns top-left rows into GL's: in a window 600 high, a rectangle at y 10 and 20
    // high is copied from row 570.
    SDL_GL_GetDrawableSize(window_, &w, &h);
    // Null means the whole window, while an empty list copies nothing.
    if (!changed) {
        copy_(display, drawable, 0, 0, w, h);
        return;
    }
    // GL counts rows from the bottom.
    for (const SDL_Rect& r : *changed) copy_(display, drawable, r.x, h - (r.y + r.h), r.w, r.h);
}

}  // namespace qv
