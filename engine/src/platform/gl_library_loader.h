// Loads the GL library for windows (SDL_GL_LoadLibrary) on a thread of its own. On a software GL that is
// most of the cost of a GL window: the rasteriser's driver and its code generator are linked in and set up,
// for tens of milliseconds, and the game's own start (its scene, its first frame) need not wait for it.
//
// While it runs, the video subsystem is the loader's: the caller makes no window and reads no events until
// Wait has returned.
#pragma once

#include <string>
#include <thread>

namespace qv {

class GlLibraryLoader {
  public:
    GlLibraryLoader();  // starts loading
    ~GlLibraryLoader();
    GlLibraryLoader(const GlLibraryLoader&) = delete;
    GlLibraryLoader& operator=(const GlLibraryLoader&) = delete;

    // Waits for the load: true when windows can be made for GL (SDL_WINDOW_OPENGL), else false with the
    // reason in `error`. Later calls answer the same at once.
    bool Wait(std::string& error);

  private:
    std::thread thread_;
    bool loaded_ = false;
    std::string error_;
};

}  // namespace qv
