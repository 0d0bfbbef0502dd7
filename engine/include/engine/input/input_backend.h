// What the input layer asks of the platform: gamepad rumble and the on-screen text input state. The SDL
// backend implements it; without one both are quietly skipped.
#pragma once

namespace qv {

class InputBackend {
  public:
    virtual ~InputBackend() = default;
    // Strengths 0..1 for the low- and high-frequency motors, for `milliseconds`.
    virtual void Rumble(int gamepadId, float low, float high, int milliseconds) = 0;
    // Text input on: typed characters arrive as OnTextInput (and an input method may show).
    virtual void SetTextInput(bool active) = 0;
};

}  // namespace qv
