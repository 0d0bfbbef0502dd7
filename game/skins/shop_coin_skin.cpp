/*
 * Supplies the coin skins to the shared tab code and sells them by random draw. OnClickRandom
 * checks that a skin is left and hands the price to GameplayManager::UseMoney, with BuyRandom as
 * the callback that draws and unlocks. Skins() keeps the catalogue's order, and BuyRandom uses one
 * index for both that list and buttonSkin_, so the two must stay in step. AfterBuild subscribes to
 * freeCoin, which refreshes the free and video coin buttons until the tab is torn down.
 */
#include "game/skins/shop_coin_skin.h"

#include <string>

#include "engine/engine.h"
#include "engine/random.h"
#include "game/core/gameplay_manager.h"
#include "game/core/rx_manager.h"
#include "game/screens/screen_util.h"
#include "game/services/analytics_manager.h"
#include "game/skins/shop_manager.h"
#include "game/skins/skin_data.h"

namespace qv {

void ShopCoinSkin::OnCreated() {
    if (Button* b = buttonRandom.Get()) b->onClick.AddListener([this] { OnClickRandom(); });
    if (Text* t = textRandomPrice.Get()) t->text = std::to_string(GameplayManager::RANDOM_SKIN_PRICE);
}

// Without a GameplayManager or a catalogue the list is empty, which makes CheckCanRandom false and
// hides the random button.
std::vector<Skin> ShopCoinSkin::Skins() const {
    std::vector<Skin> skins;
    GameplayManager* gameplay = GameplayManager::Instance();
    if (const SkinData* catalogue = gameplay ? gameplay->skinData.get() : nullptr)
        for (const CoinSkin& s : catalogue->coinSkin) skins.push_back(s), skins.back().kind = SkinKind::Coin;
    return skins;
}

void ShopCoinSkin::LogOpened() {
    if (AnalyticsManager* analytics = AnalyticsManager::Instance()) analytics->LogClickCoinSkin();
}

void ShopCoinSkin::AfterBuild() {
    freeCoinSubscription_ = RxManager::freeCoin.Subscribe([this] { UpdateButtonCoin(); });
    UpdateButtonCoin();
    screen::SetShown(buttonRandom, CheckCanRandom());
}

void ShopCoinSkin::OnSkinClicked(const Skin& skin, bool isSetCurrentSkin) {
    ShopManager* shop = ShopManager::Instance();
    // A coin skin the player lacks is only highlighted: it is bought at random, never picked.
    if (shop && isSetCurrentSkin && shop->IsOwnSkin(skin.skinID)) shop->SetCurrentSkinSelect(skin.skinID);
}

bool ShopCoinSkin::CheckCanRandom() const {
    ShopManager* shop = ShopManager::Instance();
    if (!shop) return false;
    for (const Skin& s : Skins())
        if (!shop->IsOwnSkin(s.skinID)) return true;
    return false;
}

void ShopCoinSkin::OnClickRandom() {
    // Checked before any coin is taken: a purchase with nothing left to draw would cost coins for nothing.
    if (!CheckCanRandom()) {
        screen::SetShown(buttonRandom, false);
        return;
    }
    GameplayManager* gameplay = GameplayManager::Instance();
    if (!gameplay) return;
    Ref<ShopCoinSkin> self = refAs<ShopCoinSkin>();
    gameplay->UseMoney(GameplayManager::RANDOM_SKIN_PRICE, [self] {
        if (self) self->BuyRandom();
    });
}

void ShopCoinSkin::BuyRandom() {
    ShopManager* shop = ShopManager::Instance();
    if (!shop) return;
    const std::vector<Skin> skins = Skins();
    listRandom_.clear();
    // Positions are collected, not ids, because the draw must also find the button. With ids 11,
    // 12, 13, 14 and 11 and 13 owned, the list is 1, 3; a draw of 1 gives position 3, so skin 14.
    for (int i = 0; i < static_cast<int>(skins.size()); ++i)
        if (!shop->IsOwnSkin(skins[i].skinID)) listRandom_.push_back(i);
    if (listRandom_.empty()) return;
    const int index = listRandom_[engine().random().Range(0, static_cast<int>(listRandom_.size()))];
    const int id = skins[index].skinID;
    // Calls UnlockSkin rather than PurchaseSkin, which would also select the skin.
    shop->UnlockSkin(id, true);
    // Fills the button again after the unlock, so that it reads the new ownership and drops its
    // lock.
    if (index < static_cast<int>(buttonSkin_.size()))
        if (ButtonSkin* button = buttonSkin_[index].Get()) button->SetSkinData(id);
    screen::SetShown(buttonRandom, CheckCanRandom());
}

void ShopCoinSkin::UpdateButtonCoin() {
    GameplayManager* gameplay = GameplayManager::Instance();
    const bool free = gameplay && gameplay->CanFreeCoin();
    screen::SetShown(buttonVideoCoin, !free);
    screen::SetShown(buttonFreeCoin, free);
}

}  // namespace qv
