// Starts SDL's video system for the window on a thread of its own, and there decides what will draw the
// window: where the GL could only rasterise on the processor, nothing more; where the window is drawn by
// desktop GL under X11, the GL library is loaded too (on a software GL that is most of a GL window's cost:
// its driver and code generator linked in and set up). Starting the video system is itself tens of
// milliseconds (the X connection, and the input method reading its compose table); the game's own start
// (its scene, its first frame drawn in memory) need not wait for any of it.
//
// (On Linux; elsewhere it all happens in the constructor.)
//
// Until Wait has returned, the caller uses no SDL video or event function and starts or stops no SDL
// subsystem outside SdlSubsystemsLock.
#pragma once

#include <SDL.h>

#include <string>
#include <thread>

namespace qv {

class VideoStarter {
  public:
    struct Outcome {
        bool started = false;  // the video system runs (else `error` says why)
        std::string error;
        std::string processorGl;  // why the GL would rasterise on the processor (not loaded), or empty
        bool glTried = false;     // the GL library was loaded for a window made for GL ...
        bool glLoaded = false;    // ... and this is whether it loaded (else `glError`)
        std::string glError;
    };

    // Starts at once. `rendererFlags` are the window renderer's; `rendererAsked`: the one the player named,
    // or empty.
    VideoStarter(Uint32 rendererFlags, std::string rendererAsked);
    ~VideoStarter();
    VideoStarter(const VideoStarter&) = delete;
    VideoStarter& operator=(const VideoStarter&) = delete;

    // Waits for the start. Later calls answer the same at once.
    const Outcome& Wait();

  private:
    void Run(Uint32 rendererFlags, const std::string& rendererAsked);

    std::thread thread_;
    Outcome outcome_;
};

}  // namespace qv
