// Where frames go: a window, or the headless twin that draws the same frame with SDL's software renderer into
// an image in memory (no display, no GPU). Both share every line of drawing code; only this backend differs.
// A display is an engine system: its BeginFrame takes the window's events (quit, focus, minimise, resize,
// the fullscreen keys) and its EndFrame shows the finished frame.
#pragma once

#include <memory>
#include <string>

#include "engine/engine.h"
#include "engine/math.h"

namespace qv {

class Painter;
class RenderSystem;

struct DisplayOptions {
    bool headless = false;
    int width = 1280;  // window size in screen coordinates, or the image size of the headless twin
    int height = 720;
    bool fullscreen = false;
    bool vsync = true;  // without vsync the loop is capped at the target frame rate
    // The headless twin draws only what changed since the last frame, as the window always does (frames
    // are then handed to it whole at their end, so pixels read mid-frame are the last frame's).
    bool drawChangesOnly = false;
    std::string title = "Quorvane";
};

class Display : public EngineSystem {
  public:
    // Opens a window or makes the headless twin. On failure returns nullptr and says why in `error`.
    static std::unique_ptr<Display> Open(const DisplayOptions& options, std::string& error);
    // Adds a render system drawing to this display, then the display, to the engine. The render system goes
    // first so that it (and the textures it made) is released while the display's painter still lives.
    static RenderSystem* Install(Engine& engine, std::unique_ptr<Display> display);

    virtual Painter& painter() = 0;
    virtual bool headless() const = 0;
    // The render target in pixels (larger than the window on high-density screens).
    virtual int width() const = 0;
    virtual int height() const = 0;

    // Writes the last drawn frame as a PNG. False with the reason in `error`.
    virtual bool SaveScreenshot(const std::string& path, std::string& error) = 0;
    // The window keeps a copy of each finished frame only when asked (it costs a read-back per frame); the
    // headless twin always has its frame.
    virtual void SetKeepFrames(bool /*keep*/) {}
    // A pixel of the last drawn frame (tests).
    virtual Color ReadPixel(int x, int y) = 0;

    // Waits out the rest of the frame when the frame rate is capped and returns the real seconds since the
    // previous call (the window's loop feeds it to Engine::Frame). The headless twin returns a fixed
    // 1 / targetFrameRate and never waits.
    virtual float WaitForNextFrame(const Engine& engine) = 0;

    // Why the display could not go on (it asked the engine to quit), empty while it can: a window that opens
    // only once its first frame is drawn can still fail after Open succeeded.
    const std::string& failure() const { return failure_; }

  protected:
    std::string failure_;
};

}  // namespace qv
