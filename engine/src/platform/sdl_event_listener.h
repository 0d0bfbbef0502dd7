// Inside the platform layer: the window backend polls SDL's events once per frame and hands each one to
// every listener (the input layer turns them into touches, keys and gamepad actions).
#pragma once

#include <SDL.h>

namespace qv {

class SdlEventListener {
  public:
    virtual ~SdlEventListener() = default;
    virtual void OnSdlEvent(const SDL_Event& event) = 0;
};

}  // namespace qv
