// The reward reel on screen: full screen over everything, the preview ride of a map ahead (ReelView), the
// map's name and a line about it, a countdown, a bar that fills, and a close button. While it plays the game
// stands still (time scale 0) and the mix moves to the reel's snapshot (the music ducked); both come back as
// they were when it ends. Whatever in the game lets time run while the reel plays (a ride's countdown
// ending behind it) is held back until the end and then given the time it asked for.
//
// The reel and its ride run on unscaled time, so they play while the game is frozen; headless frames are
// fixed, so there they run in game time and a run stays repeatable.
#pragma once

#include <functional>
#include <string>

#include "engine/component.h"
#include "engine/handle.h"
#include "engine/reflection.h"
#include "engine/ui/button.h"
#include "engine/ui/rect.h"
#include "engine/ui/text.h"
#include "game/screens/reel_view.h"
#include "game/services/reward_reel.h"

namespace qv {

class RewardReelScreen : public Component {
  public:
    static constexpr float SNAPSHOT_SECONDS = 0.3f;

    std::string snapReel = "Reel";
    Ref<Text> textTitle;
    Ref<Text> textLine;
    Ref<Text> textCountdown;
    Ref<Rect> progressFill;  // stretched over the share of the bar that has run (its right anchor moves)
    Ref<Button> buttonClose;
    Ref<ReelView> view;  // the preview ride's picture

    template <class F>
    static void Reflect(F& f) {
        f.Field("snapReel", &RewardReelScreen::snapReel);
        f.Field("textTitle", &RewardReelScreen::textTitle);
        f.Field("textLine", &RewardReelScreen::textLine);
        f.Field("textCountdown", &RewardReelScreen::textCountdown);
        f.Field("progressFill", &RewardReelScreen::progressFill);
        f.Field("buttonClose", &RewardReelScreen::buttonClose);
        f.Field("view", &RewardReelScreen::view);
        f.Action("OnClickClose", &RewardReelScreen::OnClickClose);
    }

    // Shows the reel for `seconds`, riding and showing `ride` (if given) all along; `onEnd` gets true when
    // it ran its whole length, false when closed early. The ride is no longer touched once `onEnd` runs.
    void Play(const ReelContent& content, float seconds, ReelRide* ride, std::function<void(bool)> onEnd);
    void OnClickClose();

    bool playing() const { return playing_; }
    float remaining() const { return remaining_; }
    // When the last reel first showed, in real seconds since start (for measuring the tap-to-picture time).
    double shownAt() const { return shownAt_; }

    void OnCreated() override;
    void Frame() override;
    void LateFrame() override;

  private:
    void Finish(bool watched);
    void ShowProgress();

    std::function<void(bool)> onEnd_;
    ReelRide* ride_ = nullptr;
    float length_ = 0.0f;
    float remaining_ = 0.0f;
    float savedTimeScale_ = 1.0f;
    std::string savedSnapshot_;
    double shownAt_ = -1.0;
    bool playing_ = false;
};

}  // namespace qv
