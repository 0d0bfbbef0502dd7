// Inside the platform layer: the window backend polls SDL's events once per frame and hands each one to
// every listener (the input layer turns them into touches, keys and gamepad actions).
#pragma once

#include <SDL.h>

namespace qv {

class SdlEventListener {
  public:
    virtual ~SdlEventListener() = default;
    virtual void OnSdlEvent(const SDL_Event& event) = 0;
    // SDL's video system runs and the window shows its first frame: the listener may start its own SDL
    // side (the window starts its video system on a thread, and nothing else may use SDL meanwhile).
    virtual void OnVideoStarted() {}
};

}  // namespace qv
