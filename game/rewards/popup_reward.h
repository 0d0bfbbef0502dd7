// The lucky wheel's coin popup: "+N" with a button that doubles the reward by video, and "No, Thanks",
// which shows after POPUP_NO_THANKS_DELAY seconds. The coins themselves were paid when the wheel stopped;
// the video only adds the second share, so closing the popup or quitting loses nothing.
#pragma once

#include "engine/component.h"
#include "engine/handle.h"
#include "engine/reflection.h"
#include "engine/routine.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"
#include "game/rewards/reward_data.h"

namespace qv {

class DataFuture;

class PopupReward : public Component {
  public:
    static constexpr float NO_THANKS_DELAY = 2.0f;  // real seconds
    static constexpr const char* NO_THANKS = "No, Thanks";

    Ref<Object> imageCoin;
    Ref<Button> ButtonX2Reward;
    Ref<Text> textNoThank;
    Ref<Button> buttonNoThanks;
    Ref<Text> textNumber;
    Ref<DataFuture> dataFuture;

    // Defined with the code: the fields name screen parts that refer back to this one.
    static void Reflect(Fields<PopupReward>& f);

    void ActivePoup(const RewardData& rewardData);
    void OnClickNoThanksButton();
    void OnclickButtonX2Reward();

    void OnCreated() override;

  private:
    Routine ShowNoThanks();
    void Hide();
};

}  // namespace qv
