#include "platform/video_starter.h"

#include <cstring>
#include <mutex>

#include "platform/processor_gl.h"
#include "platform/sdl_subsystems.h"

namespace qv {

namespace {

// Whether SDL will draw the window with its desktop GL renderer, on X11: the one case where the window can
// be made for GL once the library is loaded and the first frame shown before the renderer exists, with no
// window made again in between (the renderer would remake a window not made for GL, and with it lose the
// picture).
bool GlRendererOnX11(Uint32 rendererFlags, const std::string& asked) {
    const char* video = SDL_GetCurrentVideoDriver();
    if (!video || std::strcmp(video, "x11") != 0) return false;
    if (!asked.empty()) return SDL_strcasecmp(asked.c_str(), "opengl") == 0;
    for (int i = 0; i < SDL_GetNumRenderDrivers(); ++i) {
        SDL_RendererInfo info;
        if (SDL_GetRenderDriverInfo(i, &info) != 0) continue;
        if ((info.flags & rendererFlags) == rendererFlags) return std::strcmp(info.name, "opengl") == 0;
    }
    return false;
}

}  // namespace

VideoStarter::VideoStarter(Uint32 rendererFlags, std::string rendererAsked) {
#ifdef __linux__
    thread_ = std::thread([this, rendererFlags, asked = std::move(rendererAsked)] {
        Run(rendererFlags, asked);
        // SDL keeps per-thread data (its error text) for a thread it did not make until told to let it go.
        SDL_TLSCleanup();
    });
#else
    // Elsewhere a window system may want its video started on the thread that makes the windows.
    Run(rendererFlags, rendererAsked);
#endif
}

VideoStarter::~VideoStarter() {
    if (thread_.joinable()) thread_.join();
}

const VideoStarter::Outcome& VideoStarter::Wait() {
    if (thread_.joinable()) thread_.join();
    return outcome_;
}

void VideoStarter::Run(Uint32 rendererFlags, const std::string& rendererAsked) {
    {
        std::lock_guard<std::mutex> lock(SdlSubsystemsLock());
        outcome_.started = SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) == 0;
    }
    // SDL keeps its error text per thread: read here, where the call failed.
    if (!outcome_.started) {
        outcome_.error = SDL_GetError();
        return;
    }
    // A renderer the player named is always tried.
    if (rendererAsked.empty()) outcome_.processorGl = WhyGlRunsOnTheProcessor(SDL_GetCurrentVideoDriver());
    if (!outcome_.processorGl.empty() || !GlRendererOnX11(rendererFlags, rendererAsked)) return;
    outcome_.glTried = true;
    outcome_.glLoaded = SDL_GL_LoadLibrary(nullptr) == 0;
    if (!outcome_.glLoaded) outcome_.glError = SDL_GetError();
}

}  // namespace qv
