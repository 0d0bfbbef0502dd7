// The game window: resizable, high-density aware, fullscreen on F11 or Alt+Enter, vsync or a frame cap at
// the target frame rate. Each frame it polls SDL's events, hands every one to the registered listeners (the
// input layer), and turns the window's own events into the engine's: closing quits, focus and minimising
// reach the components as application focus and pause.
//
// The window itself is made only once the first frame has been drawn, by the game's own rasteriser into a
// picture in memory, while SDL's video system starts on a thread (and, on desktop GL under X11, the GL
// library loads there too): the window opens showing the game's screen, and the renderer chosen for it
// then draws every frame after that one. Where the GL could only rasterise on the processor (no GPU it
// could reach) the library is not loaded at all, and the game's own rasteriser goes on drawing the window.
//
// The input layer finds it with engine.GetSystem<SdlWindow>() and calls AddEventListener.
#pragma once

#include <SDL.h>

#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "engine/render/display.h"
#include "platform/sdl_event_listener.h"
#include "platform/sdl_painter.h"
#include "platform/sdl_renderer_backend.h"
#include "platform/sub_buffer_presenter.h"
#include "platform/video_starter.h"
#include "platform/window_surface_backend.h"

namespace qv {

class SdlWindow : public Display {
  public:
    // Starts the video system on a thread and leaves the window to be made once its first frame is drawn.
    // Until then nothing else may use SDL's video or event functions, or start or stop an SDL subsystem
    // outside SdlSubsystemsLock. A video system that does not start is told by failure() then (or here,
    // for a fullscreen window, whose picture takes the desktop's size).
    static std::unique_ptr<SdlWindow> Open(const DisplayOptions& options, std::string& error);
    ~SdlWindow() override;

    // A listener's SDL side starts (OnVideoStarted) once the video system runs and the first frame shows.
    void AddEventListener(SdlEventListener* listener);
    void RemoveEventListener(SdlEventListener* listener);

    Painter& painter() override { return *painter_; }
    bool headless() const override { return false; }
    int width() const override { return painter_->width(); }
    int height() const override { return painter_->height(); }
    bool SaveScreenshot(const std::string& path, std::string& error) override;
    Color ReadPixel(int x, int y) override;
    float WaitForNextFrame(const Engine& engine) override;

    void BeginFrame(Engine& engine) override;
    void EndFrame(Engine& engine) override;

    void SetFullscreen(bool fullscreen);
    bool fullscreen() const;
    // From the next frame on, each frame is read back for screenshots and pixels (that frame is drawn
    // whole, even if it did not change).
    void SetKeepFrames(bool keep) override;
    // Null until the window is made (see Open).
    SDL_Window* window() const { return window_; }

  private:
    SdlWindow() = default;
    void HandleWindowEvent(Engine& engine, const SDL_WindowEvent& e);
    // `graphicsFlag`: SDL_WINDOW_OPENGL or 0.
    bool MakeWindow(Uint32 graphicsFlag, std::string& error);
    // The renderer of the window just made, or the game's own rasteriser on its surface.
    bool MakeRenderer(std::string& error);
    // After the first frame was drawn in memory: the window is made and shows it. False (with the reason
    // logged) when the window cannot be opened or drawn.
    bool FinishOpening();
    // Waits for the video system to start and takes what its start found. False, with the reason in
    // `error`, when it did not start.
    bool WaitForVideo(std::string& error);
    void StartListeners();
    // The game's own rasteriser goes on drawing in the first frame's picture, now the window's.
    bool OpenForOwnRasteriser();
    // The game's own rasteriser draws the window just made: in the first frame's picture where there is
    // one, else in a picture of the window's size. False, with the reason in `error`, when it cannot.
    bool UseOwnRasteriser(std::string& error);
    // The window is made for GL once its library has loaded, and its renderer takes over every texture.
    bool OpenForRenderer();
    bool CaptureFrame();
    bool PictureIsLit(const SDL_Surface* picture) const;
    bool RendererFrameIsLit();
    void NoteFirstPicture();

    std::string title_;
    Uint32 windowFlags_ = 0;
    Uint32 rendererFlags_ = 0;
    int width_ = 0, height_ = 0;  // as asked for
    // Until the window is made: the first frame's picture, and the GL library loading meanwhile.
    std::unique_ptr<WindowSurfaceBackend> early_;
    std::unique_ptr<VideoStarter> starter_;  // until the video system has started
    bool videoStarted_ = false;
    bool listenersStarted_ = false;
    std::string withoutGl_;  // why GL is left unloaded (it could only rasterise on the processor), or empty
    bool glLoaded_ = false;  // this window loaded the GL library and lets go of it on the way out
    SDL_Window* window_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    std::unique_ptr<SdlRendererBackend> backend_;    // with a GPU renderer
    std::unique_ptr<WindowSurfaceBackend> surface_;  // without one (renderer_ is null)
    std::unique_ptr<SdlPainter> painter_;
    std::unique_ptr<SubBufferPresenter> subBuffer_;  // presents what changed, on a software rasteriser
    std::vector<SdlEventListener*> listeners_;
    SDL_Surface* lastFrame_ = nullptr;
    bool keepFrames_ = false;
    bool vsync_ = false;
    bool minimized_ = false;
    bool firstPicture_ = false;
    std::chrono::steady_clock::time_point lastTick_{};
    std::chrono::steady_clock::time_point nextFrame_{};
};

}  // namespace qv
