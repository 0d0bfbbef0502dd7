/*
 * Shows or hides one image by a stored countdown: enabling checks at once and starts a routine
 * that repeats the check, while SaveTimeCountDown restarts the shared countdown.
 */
#include "game/rewards/noti_gift.h"

#include "engine/engine.h"
#include "engine/prefs/preference_store.h"
#include "game/rewards/reward_timer.h"
#include "game/screens/screen_util.h"

namespace qv {

void NotiGift::OnEnabled() {
    CheckNoti();
    StartRoutine(Recheck());
}

Routine NotiGift::Recheck() {
    for (;;) {
        co_await WaitRealSeconds{RECHECK_SECONDS};
        CheckNoti();
    }
}

void NotiGift::CheckNoti() {
    PreferenceStore* prefs = engine().GetSystem<PreferenceStore>();
    if (!prefs) return;
    const auto started = RewardTimer::Started(*prefs, LASTTIMENOTIGIFT);
    // A timer never started counts as due. With 8 hours set and a start 3 hours ago, 5 hours
    // remain and the image stays hidden.
    const bool due =
        !started || RewardTimer::Remaining(*started, timeCountDown) <= RewardTimer::Ticks::zero();
    screen::SetShown(imageNotiGift, due);
}

void NotiGift::SaveTimeCountDown(Engine& engine) {
    PreferenceStore* prefs = engine.GetSystem<PreferenceStore>();
    if (!prefs) return;
    RewardTimer::Start(*prefs, LASTTIMENOTIGIFT);
    prefs->Save();
}

}  // namespace qv
