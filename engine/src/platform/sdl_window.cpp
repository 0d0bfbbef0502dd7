#include "platform/sdl_window.h"

#include <algorithm>

#include "engine/log.h"
#include "platform/sdl_headless_screen.h"

namespace qv {

std::unique_ptr<SdlWindow> SdlWindow::Open(const DisplayOptions& options, std::string& error) {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        error = std::string("the video system did not start: ") + SDL_GetError();
        return nullptr;
    }
    std::unique_ptr<SdlWindow> w(new SdlWindow());
    Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    if (options.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    w->window_ = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                  options.width, options.height, flags);
    if (!w->window_) {
        error = std::string("no window: ") + SDL_GetError();
        return nullptr;
    }
    SDL_SetWindowMinimumSize(w->window_, 320, 180);
    Uint32 rflags = SDL_RENDERER_ACCELERATED | (options.vsync ? SDL_RENDERER_PRESENTVSYNC : 0);
    w->renderer_ = SDL_CreateRenderer(w->window_, -1, rflags);
    if (!w->renderer_) {
        Log::Warning(std::string("No accelerated renderer (") + SDL_GetError() + "); drawing in software");
        w->renderer_ = SDL_CreateRenderer(w->window_, -1, SDL_RENDERER_SOFTWARE);
    }
    if (!w->renderer_) {
        error = std::string("no renderer for the window: ") + SDL_GetError();
        return nullptr;
    }
    SDL_RendererInfo info;
    if (SDL_GetRendererInfo(w->renderer_, &info) == 0) {
        w->vsync_ = (info.flags & SDL_RENDERER_PRESENTVSYNC) != 0;
        Log::Info(std::string("Window renderer: ") + info.name + (w->vsync_ ? ", vsync" : ", frame cap"));
    }
    w->backend_ = std::make_unique<SdlRendererBackend>(w->renderer_);
    w->painter_ = std::make_unique<SdlPainter>(*w->backend_);
    w->lastTick_ = SDL_GetPerformanceCounter();
    return w;
}

SdlWindow::~SdlWindow() {
    painter_.reset();
    backend_.reset();
    if (lastFrame_) SDL_FreeSurface(lastFrame_);
    if (renderer_) SDL_DestroyRenderer(renderer_);
    if (window_) SDL_DestroyWindow(window_);
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
}

void SdlWindow::AddEventListener(SdlEventListener* listener) {
    if (listener && std::find(listeners_.begin(), listeners_.end(), listener) == listeners_.end())
        listeners_.push_back(listener);
}

void SdlWindow::RemoveEventListener(SdlEventListener* listener) {
    listeners_.erase(std::remove(listeners_.begin(), listeners_.end(), listener), listeners_.end());
}

void SdlWindow::SetFullscreen(bool on) {
    SDL_SetWindowFullscreen(window_, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
}

bool SdlWindow::fullscreen() const {
    return (SDL_GetWindowFlags(window_) & (SDL_WINDOW_FULLSCREEN | SDL_WINDOW_FULLSCREEN_DESKTOP)) != 0;
}

void SdlWindow::HandleWindowEvent(Engine& engine, const SDL_WindowEvent& e) {
    switch (e.event) {
        case SDL_WINDOWEVENT_FOCUS_GAINED:
            engine.SendApplicationFocus(true);
            break;
        case SDL_WINDOWEVENT_FOCUS_LOST:
            engine.SendApplicationFocus(false);
            break;
        case SDL_WINDOWEVENT_MINIMIZED:
            if (!minimized_) engine.SendApplicationPause(true);
            minimized_ = true;
            break;
        case SDL_WINDOWEVENT_RESTORED:
        case SDL_WINDOWEVENT_MAXIMIZED:
        case SDL_WINDOWEVENT_SHOWN:
            if (minimized_) engine.SendApplicationPause(false);
            minimized_ = false;
            break;
        case SDL_WINDOWEVENT_CLOSE:
            engine.RequestQuit();
            break;
        default:
            break;
    }
}

void SdlWindow::BeginFrame(Engine& engine) {
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
        for (SdlEventListener* l : listeners_) l->OnSdlEvent(event);
        switch (event.type) {
            case SDL_QUIT:
                engine.RequestQuit();
                break;
            case SDL_WINDOWEVENT:
                if (event.window.windowID == SDL_GetWindowID(window_))
                    HandleWindowEvent(engine, event.window);
                break;
            case SDL_KEYDOWN: {
                const SDL_Keysym& k = event.key.keysym;
                bool enter = k.sym == SDLK_RETURN || k.sym == SDLK_KP_ENTER;
                if (!event.key.repeat && (k.sym == SDLK_F11 || (enter && (k.mod & KMOD_ALT))))
                    SetFullscreen(!fullscreen());
                break;
            }
            default:
                break;
        }
    }
}

bool SdlWindow::CaptureFrame() {
    int w = painter_->width(), h = painter_->height();
    if (lastFrame_ && (lastFrame_->w != w || lastFrame_->h != h)) {
        SDL_FreeSurface(lastFrame_);
        lastFrame_ = nullptr;
    }
    if (!lastFrame_) lastFrame_ = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!lastFrame_) return false;
    return SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_ARGB8888, lastFrame_->pixels,
                                lastFrame_->pitch) == 0;
}

void SdlWindow::EndFrame(Engine&) {
    painter_->EndFrame();
    // What is presented is gone afterwards; a kept copy is read first.
    if (keepFrames_) CaptureFrame();
    SDL_RenderPresent(renderer_);
}

bool SdlWindow::SaveScreenshot(const std::string& path, std::string& error) {
    if (!lastFrame_) {
        error = "no frame kept (the window keeps frames only when asked to before drawing)";
        return false;
    }
    return SaveSurfacePng(lastFrame_, path, error);
}

Color SdlWindow::ReadPixel(int x, int y) {
    return ReadSurfacePixel(lastFrame_, x, y);
}

float SdlWindow::WaitForNextFrame(const Engine& engine) {
    const Uint64 freq = SDL_GetPerformanceFrequency();
    const double frame = 1.0 / std::max(1, engine.time().targetFrameRate);
    if (!vsync_ || minimized_) {
        // Sleep most of the remaining time, then spin the last millisecond for an even pace.
        for (;;) {
            double elapsed = static_cast<double>(SDL_GetPerformanceCounter() - lastTick_) / freq;
            double left = frame - elapsed;
            if (left <= 0.0) break;
            if (left > 0.002) SDL_Delay(static_cast<Uint32>((left - 0.001) * 1000.0));
        }
    }
    Uint64 now = SDL_GetPerformanceCounter();
    float dt = static_cast<float>(static_cast<double>(now - lastTick_) / freq);
    lastTick_ = now;
    return dt;
}

}  // namespace qv
