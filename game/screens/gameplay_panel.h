// The ride HUD: the ride timer, the flip banner, the four driving buttons, pause and play-again.
//
// The driving buttons call the HUD's operations from the layout (press and release of each button, several
// fingers at once); the keyboard and gamepad actions "gas", "brake", "lean_back", "lean_forward" and
// "pause" reach the same operations while the HUD is the top screen (a menu over it, such as the pause
// menu, takes the keys). Every driving operation goes to the current
// rider's bike controller (GameplayManager.player's motoControl) and is ignored while there is no rider.
//
// Timer: stopped at 0 after resetTime → runs on startMove → stops on pauseTime (crash) or stopTime
// (finish, which publishes checkStar with the time). Landed flips take time off, 0.5 s per flip up to four.
#pragma once

#include <string>
#include <vector>

#include "engine/component.h"
#include "engine/handle.h"
#include "engine/reflection.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"

namespace qv {

class Input;
class MotoController;

class GameplayPanel : public Component {
  public:
    static constexpr int MAX_FLIP_BONUS = 4;           // flips beyond this earn no time
    static constexpr float FLIP_BONUS_SECONDS = 0.5f;  // taken off the timer per flip
    static constexpr float SNAPSHOT_SECONDS = 1.0f;

    Ref<Button> pauseButton;
    Ref<Button> playAgainButton;
    Ref<Text> textTime;
    Ref<Object> flipAnimator;        // its first child holds one label per flip count (label k for k+1 flips)
    std::vector<Ref<Image>> button;  // the driving buttons' images, shown or hidden together
    std::string snapGamePlay = "Gameplay";

    template <class F>
    static void Reflect(F& f) {
        f.Field("pauseButton", &GameplayPanel::pauseButton);
        f.Field("playAgainButton", &GameplayPanel::playAgainButton);
        f.Field("textTime", &GameplayPanel::textTime);
        f.Field("flipAnimator", &GameplayPanel::flipAnimator);
        f.Field("button", &GameplayPanel::button);
        f.Field("snapGamePlay", &GameplayPanel::snapGamePlay);
        f.Action("AddSpeed", &GameplayPanel::AddSpeed);
        f.Action("StopSpeed", &GameplayPanel::StopSpeed);
        f.Action("DragForce", &GameplayPanel::DragForce);
        f.Action("StopDragForce", &GameplayPanel::StopDragForce);
        f.Action("RotateLeft", &GameplayPanel::RotateLeft);
        f.Action("RotateRight", &GameplayPanel::RotateRight);
        f.Action("NotRotate", &GameplayPanel::NotRotate);
        f.Action("OnClickShowHideButton", &GameplayPanel::OnClickShowHideButton);
        f.Action("OnClickPauseBtn", &GameplayPanel::OnClickPauseBtn);
        f.Action("OnClickPlayAgain", &GameplayPanel::OnClickPlayAgain);
    }

    // Driving, each forwarded to the bike controller of GameplayManager's current rider.
    void AddSpeed();
    void StopSpeed();
    void DragForce();
    void StopDragForce();
    void RotateLeft();
    void RotateRight();
    void NotRotate();

    void OnClickShowHideButton();
    void OnClickPauseBtn();
    void OnClickPlayAgain();

    void ResetTime();
    void StopTime();
    void Flip(int count);

    float timeStart() const { return timeStart_; }
    bool isPlaying() const { return isPlaying_; }

    void OnCreated() override;
    void OnEnabled() override;
    void Frame() override;

  private:
    // Calls one operation of the current rider's bike controller.
    void Drive(void (MotoController::*operation)());
    void ReadDrivingActions();
    void LetGoOfKeys(const Input& input);
    void ShowTime();

    float timeStart_ = 0.0f;
    bool isPlaying_ = false;
    bool menuHasKeys_ = false;  // a menu over the ride took the keys last frame
};

}  // namespace qv
