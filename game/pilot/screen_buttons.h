// What a player can press on the screen now, and pressing it as a player's click does: through the input
// layer, at the button's place on the screen. A button that is hidden, covered by another screen, not
// interactable or shut off by the input dispatcher is not on the list, and a click at its place does not
// reach it.
#pragma once

#include <string>
#include <vector>

#include "engine/handle.h"
#include "engine/input/input_codes.h"
#include "engine/math.h"
#include "engine/ui/button.h"

namespace qv {

class Engine;
class Input;

struct ScreenButton {
    Ref<Button> button;
    // Object names from the screen's root down to the button, such as "Home Screen/Content/Play".
    std::string path;
    Vec2 at;  // window pixels: the middle of what the player sees of it
    // The name of the button's own object ("Play"), the last part of the path.
    std::string name() const;
    // The first text shown on or under the button ("12" on a map button), or "".
    std::string label;
};

// Every button a click could press now, in drawing order (the topmost screen's last).
std::vector<ScreenButton> PressableButtons(Engine& engine);
// Whether a button whose path ends with `suffix` is pressable now (FindButton on PressableButtons would
// find one), looking only at such buttons: the riding check of every frame.
bool CanPressButton(Engine& engine, const std::string& suffix);
// The pressable button whose path ends with `suffix` ("Panel/Next", "Play"), or nullptr.
const ScreenButton* FindButton(const std::vector<ScreenButton>& buttons, const std::string& suffix);

// A click at a window point, as the mouse gives it (moved there, pressed, released), or a key struck.
class Tapper {
  public:
    // Presses now; the release comes with the next Step (a click spans two frames, as a real one does).
    void Tap(Input& input, Vec2 at);
    void TapKey(Input& input, Key key);
    // Releases a press made by Tap or TapKey; true while a tap is under way.
    bool Step(Input& input);
    bool busy() const { return down_; }

  private:
    bool down_ = false;
    bool key_ = false;
    Key keyDown_ = Key::Unknown;
    Vec2 at_;
};

}  // namespace qv
