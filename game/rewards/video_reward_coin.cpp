/*
 * Shows a coin bonus on enabling and pays the same constant from the video callback, which
 * captures nothing and so does not depend on this component still existing.
 */
#include "game/rewards/video_reward_coin.h"

#include <string>

#include "game/core/gameplay_manager.h"

namespace qv {

void VideoRewardCoin::OnEnabled() {
    if (Text* t = textCoinBonusIfWatchAds.Get()) t->text = "+" + std::to_string(coinBonusIfWatchAds);
}

void VideoRewardCoin::OnClickAddCoinButton() {
    GameplayManager* gameplay = GameplayManager::Instance();
    if (!gameplay) return;
    gameplay->ShowVideoReward(
        [] {
            if (GameplayManager* g = GameplayManager::Instance()) g->AddCoin(coinBonusIfWatchAds);
        },
        GameplayManager::RewardFor::AddCoin);
}

}  // namespace qv
