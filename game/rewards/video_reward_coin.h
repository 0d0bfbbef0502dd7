// A video-for-coins button with a fixed reward of 1000 coins; its click is bound in the layout to
// OnClickAddCoinButton.
#pragma once

#include "engine/component.h"
#include "engine/handle.h"
#include "engine/reflection.h"
#include "engine/ui/text.h"

namespace qv {

class VideoRewardCoin : public Component {
  public:
    static constexpr int coinBonusIfWatchAds = 1000;

    Ref<Text> textCoinBonusIfWatchAds;

    template <class F>
    static void Reflect(F& f) {
        f.Field("textCoinBonusIfWatchAds", &VideoRewardCoin::textCoinBonusIfWatchAds);
        f.Action("OnClickAddCoinButton", &VideoRewardCoin::OnClickAddCoinButton);
    }

    void OnClickAddCoinButton();

    void OnEnabled() override;
};

}  // namespace qv
