// Inside the platform layer: SDL's keyboard, mouse, finger, text and game-controller events turned into the
// input layer's calls, and the input layer's rumble and text-input requests turned into SDL calls. The
// window backend registers it as an SdlEventListener.
#pragma once

#include <SDL.h>

#include <map>

#include "engine/input/input_backend.h"
#include "sdl_event_listener.h"

namespace qv {

class Input;

class SdlInput : public SdlEventListener, public InputBackend {
  public:
    // Becomes `input`'s backend, and opens the game-controller subsystem once the window's video system has
    // started (gamepads already plugged in arrive as added events). `input` must outlive this.
    explicit SdlInput(Input& input);
    ~SdlInput() override;
    SdlInput(const SdlInput&) = delete;
    SdlInput& operator=(const SdlInput&) = delete;

    void OnSdlEvent(const SDL_Event& event) override;
    void OnVideoStarted() override;
    void Rumble(int gamepadId, float low, float high, int milliseconds) override;
    void SetTextInput(bool active) override;

  private:
    void OpenController(int deviceIndex);
    void CloseController(SDL_JoystickID id);
    SDL_Point WindowSize(Uint32 windowId) const;

    Input& input_;
    bool started_ = false;
    bool controllerSubsystem_ = false;
    std::map<SDL_JoystickID, SDL_GameController*> controllers_;
    SDL_Point lastWindowSize_{1920, 1080};
};

}  // namespace qv
