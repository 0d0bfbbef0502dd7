/*
 * Runs the popup that announces a coin reward and offers to double it. ActivePoup resets the
 * parts, fills in the amount and starts the delay that reveals the refusal button. Either button
 * ends in a DataFuture call, Claim or ClaimX2, and hides the popup.
 */
#include "game/rewards/popup_reward.h"

#include <string>

#include "engine/object.h"
#include "game/core/gameplay_manager.h"
#include "game/rewards/data_future.h"
#include "game/screens/screen_util.h"

namespace qv {

void PopupReward::Reflect(Fields<PopupReward>& f) {
    f.Field("imageCoin", &PopupReward::imageCoin);
    f.Field("ButtonX2Reward", &PopupReward::ButtonX2Reward);
    f.Field("textNoThank", &PopupReward::textNoThank);
    f.Field("buttonNoThanks", &PopupReward::buttonNoThanks);
    f.Field("textNumber", &PopupReward::textNumber);
    f.Field("dataFuture", &PopupReward::dataFuture);
}

void PopupReward::OnCreated() {
    if (Button* b = ButtonX2Reward.Get()) b->onClick.AddListener([this] { OnclickButtonX2Reward(); });
    if (Button* b = buttonNoThanks.Get()) b->onClick.AddListener([this] { OnClickNoThanksButton(); });
}

void PopupReward::ActivePoup(const RewardData& rewardData) {
    object().SetActive(true);
    screen::SetShown(imageCoin, false);
    screen::SetShown(ButtonX2Reward, false);
    screen::SetShown(buttonNoThanks, false);
    screen::SetShown(textNumber, false);
    // A delay still running from an earlier showing would reveal the refusal button too soon:
    // reopened after 1.5 seconds, it would appear 0.5 seconds later instead of 2.
    StopAllRoutines();
    StartRoutine(ShowNoThanks());
    if (Text* t = textNumber.Get()) t->text = "+" + std::to_string(rewardData.number);
    screen::SetShown(textNumber, true);
    screen::SetShown(ButtonX2Reward, true);
    screen::SetShown(imageCoin, true);
    if (Text* t = textNoThank.Get()) t->text = NO_THANKS;
}

Routine PopupReward::ShowNoThanks() {
    co_await WaitRealSeconds{NO_THANKS_DELAY};
    screen::SetShown(buttonNoThanks, true);
}

void PopupReward::Hide() {
    object().SetActive(false);
}

void PopupReward::OnClickNoThanksButton() {
    Hide();
    if (DataFuture* data = dataFuture.Get()) data->Claim();
}

void PopupReward::OnclickButtonX2Reward() {
    GameplayManager* gameplay = GameplayManager::Instance();
    if (!gameplay) return;
    // The callback may run after this popup is gone, so it holds a handle and tests it before
    // touching any member.
    Ref<PopupReward> self = refAs<PopupReward>();
    // Hiding happens inside the callback, so until the reward arrives the popup stays open and can
    // still be refused.
    gameplay->ShowVideoReward(
        [self] {
            if (!self) return;
            if (DataFuture* data = self->dataFuture.Get()) data->ClaimX2();
            self->Hide();
        },
        GameplayManager::RewardFor::X2Reward);
}

}  // namespace qv
