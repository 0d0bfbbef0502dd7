#include "platform/sdl_window.h"

#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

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
    // A window drawn in software shows its picture through the window system's own framebuffer: SDL's
    // GPU-backed one (made when the software renderer asks for the window's surface) stays blank after a
    // resize. An environment setting still wins.
    SDL_SetHintWithPriority(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0", SDL_HINT_DEFAULT);
    Uint32 rflags = SDL_RENDERER_ACCELERATED | (options.vsync ? SDL_RENDERER_PRESENTVSYNC : 0);
    w->renderer_ = SDL_CreateRenderer(w->window_, -1, rflags);
    SDL_RendererInfo info;
    const bool gotInfo = w->renderer_ && SDL_GetRendererInfo(w->renderer_, &info) == 0;
    if (gotInfo && (info.flags & SDL_RENDERER_SOFTWARE)) {
        // SDL's software renderer (asked for by name, or all there is) crashes on large textured triangles
        // and cannot blend the game's layers: the game's own rasteriser draws the window instead.
        SDL_DestroyRenderer(w->renderer_);
        w->renderer_ = nullptr;
        Log::Info("Window drawn by the game's own rasteriser (the renderer offered was SDL's software one)");
    } else if (!w->renderer_) {
        Log::Warning(std::string("No accelerated renderer (") + SDL_GetError() +
                     "); the game's own rasteriser draws the window");
    } else if (gotInfo && std::strncmp(info.name, "opengl", 6) == 0 && !SDL_getenv("SDL_RENDER_DRIVER")) {
        // GL that rasterises on the processor (no GPU, or a virtual display) draws the same picture as the
        // game's own rasteriser for three to four times the work: a ride kept more than a whole core busy in
        // its threads. The renderer's context is current now, just made. A renderer asked for by name is
        // kept.
        if (const char* gl = SoftwareGlRenderer()) {
            const std::string name = gl;
            SDL_DestroyRenderer(w->renderer_);
            w->renderer_ = nullptr;
            std::string why;
            w->surface_ = WindowSurfaceBackend::ForWindow(w->window_, why);
            if (w->surface_) {
                Log::Info("Window drawn by the game's own rasteriser (the GL offered, " + name +
                          ", rasterises on the processor)");
            } else {
                Log::Warning("Window drawn with GL on the processor (" + name + "): " + why);
                w->renderer_ = SDL_CreateRenderer(w->window_, -1, rflags);
            }
        }
    }
    if (w->surface_) {
        w->painter_ = std::make_unique<SdlPainter>(*w->surface_);
    } else if (w->renderer_) {
        bool gl = false;
        if (gotInfo) {
            w->vsync_ = (info.flags & SDL_RENDERER_PRESENTVSYNC) != 0;
            gl = std::strcmp(info.name, "opengl") == 0;
            Log::Info(std::string("Window renderer: ") + info.name + (w->vsync_ ? ", vsync" : ", frame cap"));
        }
        w->backend_ = std::make_unique<SdlRendererBackend>(w->renderer_);
        // The renderer's context is current now, just made.
        if (gl) w->subBuffer_ = SubBufferPresenter::ForCurrentContext(w->window_);
        if (w->subBuffer_) w->backend_->SetWindowKeepsPicture(true);
        w->painter_ = std::make_unique<SdlPainter>(*w->backend_);
    } else {
        std::string why;
        w->surface_ = WindowSurfaceBackend::ForWindow(w->window_, why);
        if (!w->surface_) {
            error = "no renderer for the window: " + why;
            return nullptr;
        }
        w->painter_ = std::make_unique<SdlPainter>(*w->surface_);
    }
    w->painter_->SetSkipUnchangedFrames(true);
    return w;
}

SdlWindow::~SdlWindow() {
    painter_.reset();
    backend_.reset();
    surface_.reset();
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
        case SDL_WINDOWEVENT_EXPOSED:
        case SDL_WINDOWEVENT_SIZE_CHANGED:
            painter_->RedrawNextFrame();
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
    // Before the frame is drawn: a picture of the window's new size is drawn whole.
    if (surface_ && surface_->FollowWindow()) painter_->RedrawNextFrame();
}

void SdlWindow::SetKeepFrames(bool keep) {
    if (keep && !keepFrames_) painter_->RedrawNextFrame();
    keepFrames_ = keep;
}

bool SdlWindow::CaptureFrame() {
    int w = painter_->width(), h = painter_->height();
    if (lastFrame_ && (lastFrame_->w != w || lastFrame_->h != h)) {
        SDL_FreeSurface(lastFrame_);
        lastFrame_ = nullptr;
    }
    if (!lastFrame_) lastFrame_ = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!lastFrame_) return false;
    if (surface_) return SDL_BlitSurface(surface_->picture(), nullptr, lastFrame_, nullptr) == 0;
    return SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_ARGB8888, lastFrame_->pixels,
                                lastFrame_->pitch) == 0;
}

void SdlWindow::EndFrame(Engine&) {
    // A picture that did not change is neither drawn nor presented again: the window still shows it.
    if (!painter_->EndFrame()) return;
    // What is presented is gone afterwards; a kept copy is read first.
    if (keepFrames_) CaptureFrame();
    if (!firstPicture_) NoteFirstPicture();
    if (surface_)
        surface_->Present(painter_->drawnInPart());
    else if (subBuffer_)
        subBuffer_->Present(painter_->drawnInPart());
    else
        SDL_RenderPresent(renderer_);
}

// How long after the program started the player first sees something (a frame that is not all black), for
// the start-up measurements: read from the middle row of the frame until it shows, then never again.
void SdlWindow::NoteFirstPicture() {
    const int w = painter_->width(), h = painter_->height();
    std::vector<Uint32> row(static_cast<size_t>(std::max(1, w)));
    SDL_Rect middle{0, h / 2, w, 1};
    if (surface_) {
        const SDL_Surface* picture = surface_->picture();
        const auto* pixels = static_cast<const Uint32*>(picture->pixels) + (h / 2) * (picture->pitch / 4);
        row.assign(pixels, pixels + std::min(w, picture->w));
    } else if (SDL_RenderReadPixels(renderer_, &middle, SDL_PIXELFORMAT_ARGB8888, row.data(), w * 4) != 0) {
        firstPicture_ = true;
        return;
    }
    for (Uint32 p : row)
        if ((p & 0xf0f0f0u) != 0) {
            firstPicture_ = true;
            break;
        }
    if (!firstPicture_) return;
#ifdef __linux__
    // The start is in clock ticks since boot (hundredths of a second, rounded down: the figure errs long);
    // now is on the same clock to the nanosecond.
    std::ifstream stat("/proc/self/stat");
    std::string line;
    std::getline(stat, line);
    const size_t end = line.rfind(')');
    if (end == std::string::npos) return;
    std::istringstream fields(line.substr(end + 2));
    std::string field;
    for (int i = 3; i <= 22 && fields >> field; ++i) {
    }
    timespec now{};
    clock_gettime(CLOCK_BOOTTIME, &now);
    const double started = std::stod(field) / static_cast<double>(sysconf(_SC_CLK_TCK));
    const double since = static_cast<double>(now.tv_sec) + 1e-9 * static_cast<double>(now.tv_nsec) - started;
    char text[96];
    std::snprintf(text, sizeof text, "First picture on the screen %.3f s after the start", since);
    Log::Info(text);
#endif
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
    // The game runs at its own frame rate whatever the display's refresh: drawing faster would show
    // nothing new (nothing interpolates between fixed steps) and only burn the processor. The wait is a
    // sleep to a deadline on the steady clock, never a spin; deadlines follow on from each other so the
    // pace stays even, and a frame that ran late starts the count afresh instead of hurrying to catch up.
    using Clock = std::chrono::steady_clock;
    const auto frame = std::chrono::duration_cast<Clock::duration>(
        std::chrono::duration<double>(1.0 / std::max(1, engine.time().targetFrameRate)));
    auto now = Clock::now();
    if (lastTick_ == Clock::time_point{}) lastTick_ = now - frame;
    nextFrame_ += frame;
    if (nextFrame_ < now || nextFrame_ > now + 2 * frame) nextFrame_ = now;
    std::this_thread::sleep_until(nextFrame_);
    now = Clock::now();
    float dt = std::chrono::duration<float>(now - lastTick_).count();
    lastTick_ = now;
    return dt;
}

}  // namespace qv
