/*
 * Decides what pays for a spin and keeps the label, video mark and button in step with it. A click
 * goes through OnclickSpinButton, which picks a source and calls SpinRotate; that locks the input
 * and hands the turn to DataFuture. SpinDone and RefreshText undo the lock. CheckFree refreshes
 * the display and the cached freeSpin_, which also ends the countdown routine once it is true.
 */
#include "game/rewards/spin_panel.h"

#include "engine/audio/audio_system.h"
#include "engine/engine.h"
#include "engine/object.h"
#include "engine/prefs/preference_store.h"
#include "game/core/gameplay_manager.h"
#include "game/core/rx_manager.h"
#include "game/core/ui_manager.h"
#include "game/rewards/data_future.h"
#include "game/rewards/popup_reward.h"
#include "game/rewards/reward_timer.h"
#include "game/screens/screen_util.h"

namespace qv {

void SpinPanel::Reflect(Fields<SpinPanel>& f) {
    f.Field("dataFuture", &SpinPanel::dataFuture);
    f.Field("SpinBtton", &SpinPanel::SpinBtton);
    f.Field("backButton", &SpinPanel::backButton);
    f.Field("textTime", &SpinPanel::textTime);
    f.Field("adsImage", &SpinPanel::adsImage);
    f.Field("panel", &SpinPanel::panel);
    f.Field("spinSound", &SpinPanel::spinSound);
}

void SpinPanel::OnCreated() {
    if (Button* b = SpinBtton.Get()) b->onClick.AddListener([this] { OnclickSpinButton(); });
    if (Button* b = backButton.Get()) b->onClick.AddListener([this] { OnClickBackButton(); });
}

void SpinPanel::OnEnabled() {
    // A popup left open when the screen was left has nothing more to give but its video share: a new
    // showing starts without it.
    if (DataFuture* data = dataFuture.Get()) screen::SetShown(data->popupReward, false);
    RefreshText();
    // Together with RefreshText this clears a lock left over from a spin that was under way when
    // the screen was last left.
    SpinDone();
    StartCountdown();
    CheckFree();
}

void SpinPanel::StartCountdown() {
    // Stopping first keeps a single countdown running, however often the screen is enabled or a
    // free spin is taken.
    StopAllRoutines();
    StartRoutine(Countdown());
}

Routine SpinPanel::Countdown() {
    while (!freeSpin_) {
        co_await WaitRealSeconds{COUNTDOWN_STEP};
        CheckFree();
    }
}

// Without a store, or with no start recorded, the free spin counts as due; `wait` is written only
// when the result is false, and may be null.
bool SpinPanel::FreeSpinDue(std::string* wait) {
    PreferenceStore* prefs = engine().GetSystem<PreferenceStore>();
    if (!prefs) return true;
    const auto started = RewardTimer::Started(*prefs, LASTTIMESPINFREE);
    if (!started) return true;
    const RewardTimer::Ticks left = RewardTimer::Remaining(*started, GameplayManager::TIME_FREE_SPIN);
    if (left <= RewardTimer::Ticks::zero()) return true;
    if (wait) *wait = RewardTimer::FormatWait(left);
    return false;
}

void SpinPanel::CheckFree() {
    GameplayManager* gameplay = GameplayManager::Instance();
    Text* label = textTime.Get();
    // Stored spins hide the free spin's state: this path returns without updating freeSpin_, so
    // the countdown routine keeps stepping if the flag is false.
    if (gameplay && gameplay->Spin() > 0) {
        if (label) label->text = std::to_string(gameplay->Spin()) + " spin";
        screen::SetShown(adsImage, false);
        return;
    }
    std::string wait;
    freeSpin_ = FreeSpinDue(&wait);
    if (label) label->text = freeSpin_ ? FREE_TEXT : wait;
    screen::SetShown(adsImage, !freeSpin_);
}

// Reads the stored spins and the timer directly rather than freeSpin_, so the answer does not
// depend on this screen having been enabled or refreshed.
bool SpinPanel::CheckNoti() {
    GameplayManager* gameplay = GameplayManager::Instance();
    if (gameplay && gameplay->Spin() > 0) return true;
    return FreeSpinDue(nullptr);
}

void SpinPanel::OnclickSpinButton() {
    GameplayManager* gameplay = GameplayManager::Instance();
    if (!gameplay || (dataFuture && dataFuture->spinning())) return;
    // Refreshes freeSpin_ before choosing, as the free spin may have come due since the last
    // countdown step.
    CheckFree();
    if (gameplay->Spin() > 0) {
        gameplay->SetSpin(gameplay->Spin() - 1);
        SpinRotate();
    } else if (freeSpin_) {
        // Must be cleared before StartCountdown, because the routine's loop ends at once while the
        // flag is true.
        freeSpin_ = false;
        if (PreferenceStore* prefs = engine().GetSystem<PreferenceStore>()) {
            RewardTimer::Start(*prefs, LASTTIMESPINFREE);
            // Saved before the wheel turns, so quitting during the spin does not bring the free
            // spin back.
            prefs->Save();
        }
        StartCountdown();
        SpinRotate();
    } else {
        Ref<SpinPanel> self = refAs<SpinPanel>();
        gameplay->ShowVideoReward(
            [self] {
                if (!self) return;
                // The state is tested again here, since the screen may have closed or another spin
                // begun while the video played. In either case the earned spin is stored: a count
                // of 0 becomes 1 and pays for a later click.
                if (self->object().activeInHierarchy() &&
                    !(self->dataFuture && self->dataFuture->spinning())) {
                    self->SpinRotate();
                } else if (GameplayManager* g = GameplayManager::Instance()) {
                    // The screen was left while the video played: the spin watched for is kept.
                    g->SetSpin(g->Spin() + 1);
                }
                self->CheckFree();
            },
            GameplayManager::RewardFor::SpinWheel);
    }
    // Shows the state after payment: a stored count of 3 now reads "2 spin", and spending the last
    // one switches the label to the free spin or its wait.
    CheckFree();
}

void SpinPanel::OnClickBackButton() {
    if (UIManager* ui = UIManager::Instance()) ui->ShowHome();
}

void SpinPanel::SpinRotate() {
    if (Button* b = SpinBtton.Get()) b->interactable = false;
    screen::SetShown(panel, true);
    if (AudioSystem* audio = engine().GetSystem<AudioSystem>())
        if (auto clip = audio->library().Find(spinSound)) RxManager::playAudioE.Publish(clip);
    if (DataFuture* data = dataFuture.Get()) data->ActionRotate();
}

void SpinPanel::SpinDone() {
    screen::SetShown(panel, false);
}

void SpinPanel::RefreshText() {
    if (Button* b = SpinBtton.Get()) b->interactable = true;
}

}  // namespace qv
