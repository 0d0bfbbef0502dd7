#include "game/screens/reward_reel_screen.h"

#include <cmath>

#include "engine/audio/audio_mixer.h"
#include "engine/audio/audio_system.h"
#include "engine/engine.h"
#include "engine/object.h"
#include "game/screens/screen_util.h"
#include "game/services/reel_ride.h"

namespace qv {

void RewardReelScreen::OnCreated() {
    if (Button* b = buttonClose.Get()) b->onClick.AddListener([this] { OnClickClose(); });
    // Hidden until a reel plays.
    if (!playing_) object().SetActive(false);
}

void RewardReelScreen::Play(const ReelContent& content, float seconds, ReelRide* ride,
                            std::function<void(bool)> onEnd) {
    if (playing_) Finish(false);
    onEnd_ = std::move(onEnd);
    ride_ = ride;
    if (ReelView* v = view.Get()) v->SetRide(ride);
    length_ = seconds > 0.0f ? seconds : 1.0f;
    remaining_ = length_;
    if (Text* t = textTitle.Get()) t->text = content.title;
    if (Text* t = textLine.Get()) t->text = content.line;
    savedTimeScale_ = engine().time().timeScale;
    engine().time().timeScale = 0.0f;
    savedSnapshot_.clear();
    if (auto* audio = engine().GetSystem<AudioSystem>()) savedSnapshot_ = audio->mixer().currentSnapshot();
    screen::TransitionMix(engine(), snapReel, SNAPSHOT_SECONDS);
    playing_ = true;
    shownAt_ = engine().time().unscaledTime;
    ShowProgress();
    object().SetActive(true);
}

void RewardReelScreen::Frame() {
    if (!playing_) return;
    const float dt = engine().time().unscaledDeltaTime;
    if (ride_) ride_->Advance(dt);
    remaining_ -= dt;
    if (remaining_ <= 0.0f) {
        remaining_ = 0.0f;
        Finish(true);
        return;
    }
    ShowProgress();
}

void RewardReelScreen::LateFrame() {
    if (!playing_) return;
    // After the frame's routines, before the next fixed step: the game behind never moves.
    float& scale = engine().time().timeScale;
    if (scale != 0.0f) {
        savedTimeScale_ = scale;
        scale = 0.0f;
    }
}

void RewardReelScreen::ShowProgress() {
    if (Text* t = textCountdown.Get()) t->text = std::to_string(static_cast<int>(std::ceil(remaining_)));
    // As wide as the bar is on this window: the fill spans the run share of its parent.
    if (Rect* fill = progressFill.Get()) {
        fill->anchorMin.x = 0.0f;
        fill->anchorMax.x = 1.0f - remaining_ / length_;
        fill->size.x = 0.0f;
    }
}

void RewardReelScreen::OnClickClose() {
    if (playing_) Finish(false);
}

void RewardReelScreen::Finish(bool watched) {
    playing_ = false;
    ride_ = nullptr;
    if (ReelView* v = view.Get()) v->SetRide(nullptr);
    engine().time().timeScale = savedTimeScale_;
    screen::TransitionMix(engine(), savedSnapshot_, SNAPSHOT_SECONDS);
    object().SetActive(false);
    // Last: the reward may open or close other screens and change the time scale itself.
    if (auto end = std::move(onEnd_)) {
        onEnd_ = nullptr;
        end(watched);
    }
}

}  // namespace qv
