/*
 * Writes the day's amounts into the popup from the shop's constants when it starts, and lets the
 * close button deactivate the popup's object.
 */
#include "game/rewards/daily_bonus_reward.h"

#include <string>

#include "engine/object.h"
#include "game/skins/shop_manager.h"

namespace qv {

void DailyBonusReward::OnCreated() {
    if (Button* b = buttonClose.Get()) b->onClick.AddListener([this] { object().SetActive(false); });
}

void DailyBonusReward::OnStarted() {
    if (Text* t = textCoin.Get()) t->text = "+" + std::to_string(ShopManager::COIN_DAILY);
    if (Text* t = textSpin.Get()) t->text = "+" + std::to_string(ShopManager::SPIN_DAILY) + " Spin";
}

}  // namespace qv
