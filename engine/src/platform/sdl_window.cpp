#include "platform/sdl_window.h"

#include <time.h>
#include <unistd.h>
#ifdef __GLIBC__
#include <malloc.h>
#endif

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <mutex>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "engine/log.h"
#include "platform/sdl_headless_screen.h"
#include "platform/sdl_subsystems.h"
#include "platform/x11_picture.h"

namespace qv {

namespace {

// The renderer named by the player (SDL_RENDER_DRIVER, as a setting or a hint), or null.
const char* RendererAskedFor() {
    const char* asked = SDL_GetHint(SDL_HINT_RENDER_DRIVER);
    return asked && *asked ? asked : nullptr;
}

}  // namespace

std::unique_ptr<SdlWindow> SdlWindow::Open(const DisplayOptions& options, std::string& error) {
    std::unique_ptr<SdlWindow> w(new SdlWindow());
    w->title_ = options.title;
    w->windowFlags_ = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    if (options.fullscreen) w->windowFlags_ |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    w->width_ = options.width;
    w->height_ = options.height;
    w->rendererFlags_ = SDL_RENDERER_ACCELERATED | (options.vsync ? SDL_RENDERER_PRESENTVSYNC : 0);
    // A window drawn in software shows its picture through the window system's own framebuffer: SDL's
    // GPU-backed one (made when the software renderer asks for the window's surface) stays blank after a
    // resize. An environment setting still wins.
    SDL_SetHintWithPriority(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0", SDL_HINT_DEFAULT);

    // The video system starts on a thread while the first frame is drawn by the game's own rasteriser into
    // a picture in memory; the window is made once that frame is drawn, and opens showing it. Where the GL
    // could only rasterise on the processor the game's rasteriser goes on drawing the window and the GL
    // library is never loaded. On a desktop GL under X11 the library loads on that thread too and the
    // renderer takes over from the next frame on: the player sees the game's screen instead of a black
    // window for most of the start.
    const char* asked = RendererAskedFor();
    w->starter_ = std::make_unique<VideoStarter>(w->rendererFlags_, asked ? asked : "");
    int pw = options.width, ph = options.height;
    SDL_DisplayMode desktop;
    if (options.fullscreen) {
        if (!w->WaitForVideo(error)) return nullptr;
        if (SDL_GetDesktopDisplayMode(0, &desktop) == 0) pw = desktop.w, ph = desktop.h;
    }
    w->early_ = WindowSurfaceBackend::ForPicture(pw, ph);
    if (w->early_) {
        w->painter_ = std::make_unique<SdlPainter>(*w->early_);
    } else {
        // No memory for a picture: the window and its renderer are made before anything is drawn.
        if (!w->WaitForVideo(error) || !w->MakeWindow(0, error) || !w->MakeRenderer(error)) return nullptr;
        w->painter_ = std::make_unique<SdlPainter>(w->backend_ ? static_cast<PaintBackend&>(*w->backend_)
                                                               : *w->surface_);
        w->StartListeners();
    }
    w->painter_->SetSkipUnchangedFrames(true);
    return w;
}

bool SdlWindow::WaitForVideo(std::string& error) {
    if (!starter_) return videoStarted_;
    const VideoStarter::Outcome& outcome = starter_->Wait();
    videoStarted_ = outcome.started;
    withoutGl_ = outcome.processorGl;
    glLoaded_ = outcome.glLoaded;
    if (outcome.glTried && !outcome.glLoaded) Log::Warning("No GL for the window (" + outcome.glError + ")");
    if (!videoStarted_) error = "the video system did not start: " + outcome.error;
    starter_.reset();
    return videoStarted_;
}

void SdlWindow::StartListeners() {
    listenersStarted_ = true;
    for (SdlEventListener* l : listeners_) l->OnVideoStarted();
}

bool SdlWindow::MakeWindow(Uint32 graphicsFlag, std::string& error) {
    window_ = SDL_CreateWindow(title_.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width_,
                               height_, windowFlags_ | graphicsFlag);
    if (!window_) {
        error = std::string("no window: ") + SDL_GetError();
        return false;
    }
    SDL_SetWindowMinimumSize(window_, 320, 180);
    return true;
}

bool SdlWindow::MakeRenderer(std::string& error) {
    renderer_ = SDL_CreateRenderer(window_, -1, rendererFlags_);
    SDL_RendererInfo info;
    const bool gotInfo = renderer_ && SDL_GetRendererInfo(renderer_, &info) == 0;
    if (gotInfo && (info.flags & SDL_RENDERER_SOFTWARE)) {
        // SDL's software renderer (asked for by name, or all there is) crashes on large textured triangles
        // and cannot blend the game's layers: the game's own rasteriser draws the window instead.
        SDL_DestroyRenderer(renderer_);
        renderer_ = nullptr;
        Log::Info("Window drawn by the game's own rasteriser (the renderer offered was SDL's software one)");
    } else if (!renderer_) {
        Log::Warning(std::string("No accelerated renderer (") + SDL_GetError() +
                     "); the game's own rasteriser draws the window");
    } else if (gotInfo && std::strncmp(info.name, "opengl", 6) == 0 && !RendererAskedFor()) {
        // GL that rasterises on the processor (no GPU, or a virtual display) draws the same picture as the
        // game's own rasteriser for three to four times the work: a ride kept more than a whole core busy in
        // its threads. The renderer's context is current now, just made. A renderer asked for by name is
        // kept.
        if (const char* gl = SoftwareGlRenderer()) {
            const std::string name = gl;
            SDL_DestroyRenderer(renderer_);
            renderer_ = nullptr;
            std::string why;
            if (UseOwnRasteriser(why)) {
                Log::Info("Window drawn by the game's own rasteriser (the GL offered, " + name +
                          ", rasterises on the processor)");
                return true;
            }
            Log::Warning("Window drawn with GL on the processor (" + name + "): " + why);
            renderer_ = SDL_CreateRenderer(window_, -1, rendererFlags_);
        }
    }
    if (renderer_) {
        bool gl = false;
        if (gotInfo) {
            vsync_ = (info.flags & SDL_RENDERER_PRESENTVSYNC) != 0;
            gl = std::strcmp(info.name, "opengl") == 0;
            Log::Info(std::string("Window renderer: ") + info.name + (vsync_ ? ", vsync" : ", frame cap"));
        }
        backend_ = std::make_unique<SdlRendererBackend>(renderer_);
        // The renderer's context is current now, just made.
        if (gl) subBuffer_ = SubBufferPresenter::ForCurrentContext(window_);
        if (subBuffer_) backend_->SetWindowKeepsPicture(true);
        return true;
    }
    std::string why;
    if (!UseOwnRasteriser(why)) {
        error = "no renderer for the window: " + why;
        return false;
    }
    return true;
}

bool SdlWindow::UseOwnRasteriser(std::string& error) {
    if (!early_) {
        surface_ = WindowSurfaceBackend::ForWindow(window_, error);
        return surface_ != nullptr;
    }
    // The picture the first frame was drawn in becomes the window's: every texture stays where it is.
    if (!early_->ShowOn(window_, error)) return false;
    surface_ = std::move(early_);
    if (surface_->FollowWindow())
        painter_->RedrawNextFrame();  // the window is not the size asked for: the next frame shows
    else if (!firstPicture_ && PictureIsLit(surface_->picture()))
        NoteFirstPicture();
    return true;
}

bool SdlWindow::FinishOpening() {
    std::string error;
    if (!WaitForVideo(error)) {
        failure_ = error;
        Log::Error("The window did not open: " + error);
        return false;
    }
    if (!(withoutGl_.empty() ? OpenForRenderer() : OpenForOwnRasteriser())) return false;
    // SDL's input side starts once the player can see the game.
    StartListeners();
#ifdef __GLIBC__
    // What the loading thread allocated and freed again sits in a heap of its own (the allocator gives each
    // thread one) that the game's other threads do not reuse: handed back, it costs no memory for the
    // rest of the session. The software textures freed by a renderer taking over go back with it.
    malloc_trim(0);
#endif
    return true;
}

bool SdlWindow::OpenForOwnRasteriser() {
    std::string error;
    if (!MakeWindow(0, error)) {
        failure_ = "the window did not open: " + error;
        Log::Error("The window did not open: " + error);
        return false;
    }
    if (!UseOwnRasteriser(error)) {
        failure_ = "the window cannot be drawn: " + error;
        Log::Error("The window cannot be drawn: " + error);
        return false;
    }
    Log::Info("Window drawn by the game's own rasteriser (GL would rasterise on the processor: " +
              withoutGl_ + ")");
    return true;
}

bool SdlWindow::OpenForRenderer() {
    std::string error;
    const bool gl = glLoaded_;
    if (!MakeWindow(gl ? SDL_WINDOW_OPENGL : 0, error) && !(gl && MakeWindow(0, error))) {
        failure_ = "the window did not open: " + error;
        Log::Error("The window did not open: " + error);
        return false;
    }
    // The first frame reaches the window before its renderer is made, which takes a while longer.
    const bool lit = !firstPicture_ && PictureIsLit(early_->picture());
    if (ShowPictureOnX11Window(window_, early_->picture())) {
        if (lit) NoteFirstPicture();
    } else {
        Log::Info("The first frame waits for the window's renderer");
    }
    if (!MakeRenderer(error)) {
        failure_ = "the window cannot be drawn: " + error;
        Log::Error("The window cannot be drawn: " + error);
        return false;
    }
    // A renderer takes every texture over; the game's own rasteriser has them already.
    if (backend_) painter_->MoveTo(*backend_);
    early_.reset();
    return true;
}

SdlWindow::~SdlWindow() {
    painter_.reset();
    backend_.reset();
    surface_.reset();
    early_.reset();
    if (lastFrame_) SDL_FreeSurface(lastFrame_);
    if (renderer_) SDL_DestroyRenderer(renderer_);
    if (window_) SDL_DestroyWindow(window_);
    // The library loaded for the window is released with the window's own hold on it.
    std::string ignored;
    WaitForVideo(ignored);
    if (glLoaded_) SDL_GL_UnloadLibrary();
    if (videoStarted_) {
        std::lock_guard<std::mutex> lock(SdlSubsystemsLock());
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
    }
}

void SdlWindow::AddEventListener(SdlEventListener* listener) {
    if (!listener || std::find(listeners_.begin(), listeners_.end(), listener) != listeners_.end()) return;
    listeners_.push_back(listener);
    if (listenersStarted_) listener->OnVideoStarted();
}

void SdlWindow::RemoveEventListener(SdlEventListener* listener) {
    listeners_.erase(std::remove(listeners_.begin(), listeners_.end(), listener), listeners_.end());
}

void SdlWindow::SetFullscreen(bool on) {
    if (!window_) return;
    SDL_SetWindowFullscreen(window_, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
}

bool SdlWindow::fullscreen() const {
    if (!window_) return (windowFlags_ & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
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
    // Before the window is made there are no events of it to read (and the GL library may be loading).
    if (!window_) return;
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
    if (early_) return SDL_BlitSurface(early_->picture(), nullptr, lastFrame_, nullptr) == 0;
    if (surface_) return SDL_BlitSurface(surface_->picture(), nullptr, lastFrame_, nullptr) == 0;
    return SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_ARGB8888, lastFrame_->pixels,
                                lastFrame_->pitch) == 0;
}

void SdlWindow::EndFrame(Engine& engine) {
    // A picture that did not change is neither drawn nor presented again: the window still shows it.
    if (!painter_->EndFrame()) return;
    // What is presented is gone afterwards; a kept copy is read first.
    if (keepFrames_) CaptureFrame();
    if (early_) {
        // A window that could not open is tried once: the game quits with why, whatever frames follow.
        if (failure_.empty() && !FinishOpening()) engine.RequestQuit();
        return;
    }
    bool lit = false;
    if (!firstPicture_) lit = surface_ ? PictureIsLit(surface_->picture()) : RendererFrameIsLit();
    if (surface_)
        surface_->Present(painter_->drawnInPart());
    else if (subBuffer_)
        subBuffer_->Present(painter_->drawnInPart());
    else
        SDL_RenderPresent(renderer_);
    if (lit) NoteFirstPicture();
}

namespace {

// Not all black: some channel of some pixel of the middle row is past the lowest sixteenth.
bool RowIsLit(const Uint32* row, int width) {
    for (int x = 0; x < width; ++x)
        if ((row[x] & 0xf0f0f0u) != 0) return true;
    return false;
}

}  // namespace

bool SdlWindow::PictureIsLit(const SDL_Surface* picture) const {
    if (!picture || picture->h <= 0) return false;
    const auto* pixels =
        static_cast<const Uint32*>(picture->pixels) + (picture->h / 2) * (picture->pitch / 4);
    return RowIsLit(pixels, picture->w);
}

bool SdlWindow::RendererFrameIsLit() {
    const int w = painter_->width(), h = painter_->height();
    std::vector<Uint32> row(static_cast<size_t>(std::max(1, w)));
    SDL_Rect middle{0, h / 2, w, 1};
    if (SDL_RenderReadPixels(renderer_, &middle, SDL_PIXELFORMAT_ARGB8888, row.data(), w * 4) != 0) {
        firstPicture_ = true;  // cannot tell: not asked again
        return false;
    }
    return RowIsLit(row.data(), w);
}

// How long after the program started the player first sees something (a frame that is not all black), for
// the start-up measurements: told once, right after that frame reached the window.
void SdlWindow::NoteFirstPicture() {
    firstPicture_ = true;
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
