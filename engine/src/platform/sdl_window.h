// The game window: resizable, high-density aware, fullscreen on F11 or Alt+Enter, vsync or a frame cap at
// the target frame rate. Each frame it polls SDL's events, hands every one to the registered listeners (the
// input layer), and turns the window's own events into the engine's: closing quits, focus and minimising
// reach the components as application focus and pause.
//
// The input layer finds it with engine.GetSystem<SdlWindow>() and calls AddEventListener.
#pragma once

#include <SDL.h>

#include <chrono>
#include <memory>
#include <vector>

#include "engine/render/display.h"
#include "platform/sdl_event_listener.h"
#include "platform/sdl_painter.h"
#include "platform/sdl_renderer_backend.h"
#include "platform/sub_buffer_presenter.h"
#include "platform/window_surface_backend.h"

namespace qv {

class SdlWindow : public Display {
  public:
    static std::unique_ptr<SdlWindow> Open(const DisplayOptions& options, std::string& error);
    ~SdlWindow() override;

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
    SDL_Window* window() const { return window_; }

  private:
    SdlWindow() = default;
    void HandleWindowEvent(Engine& engine, const SDL_WindowEvent& e);
    bool CaptureFrame();
    void NoteFirstPicture();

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
