/*
 * Runs the rescue tab, where a tap leads to one of three outcomes: ride the skin, get it by video,
 * or try it by video. OnSkinClicked picks the outcome from ownership, trial and the player's map,
 * and ShowActions displays it. After a video the reward callback changes the shop manager's state
 * first and then repeats the click through UpdateCurrentSkin, so the same decision is taken again
 * on the new state.
 */
#include "game/skins/shop_rescue_skin.h"

#include <string>

#include "engine/object.h"
#include "game/core/gameplay_manager.h"
#include "game/screens/screen_util.h"
#include "game/services/analytics_manager.h"
#include "game/skins/shop_manager.h"
#include "game/skins/skin_data.h"

namespace qv {

void ShopRescueSkin::OnCreated() {
    if (Button* b = buttonGet.Get()) b->onClick.AddListener([this] { OnClickGet(); });
    if (Button* b = buttonTry.Get()) b->onClick.AddListener([this] { OnClickTry(); });
}

std::vector<Skin> ShopRescueSkin::Skins() const {
    std::vector<Skin> skins;
    GameplayManager* gameplay = GameplayManager::Instance();
    if (const SkinData* catalogue = gameplay ? gameplay->skinData.get() : nullptr)
        for (const RescueSkin& s : catalogue->rescueSkin)
            skins.push_back(s), skins.back().kind = SkinKind::Rescue;
    return skins;
}

void ShopRescueSkin::LogOpened() {
    if (AnalyticsManager* analytics = AnalyticsManager::Instance()) analytics->LogClickRescueSkin();
}

void ShopRescueSkin::ShowActions(bool get, bool tryIt) {
    screen::SetShown(buttonGet, get);
    screen::SetShown(buttonTry, tryIt);
    // The label's parent is its plate.
    if (Text* label = textLevelUnlock.Get()) screen::SetShown(label->object().parent(), tryIt);
}

void ShopRescueSkin::OnSkinClicked(const Skin& skin, bool isSetCurrentSkin) {
    ShopManager* shop = ShopManager::Instance();
    GameplayManager* gameplay = GameplayManager::Instance();
    if (!shop) return;
    if (!shop->IsOwnSkin(skin.skinID) && !shop->IsTrySkin(skin.skinID)) {
        // With levelUnlock 10, map 9 shows the try button and the level label, while map 10 shows
        // only the get button. Without a gameplay manager the skin counts as not reached.
        const bool reached = gameplay && gameplay->Map() >= skin.levelUnlock;
        ShowActions(reached, !reached);
        if (!reached)
            if (Text* label = textLevelUnlock.Get())
                label->text = "Unlock at Level " + std::to_string(skin.levelUnlock);
        // A locked skin is highlighted and previewed but not selected, even when isSetCurrentSkin
        // is true.
        return;
    }
    ShowActions(false, false);
    if (isSetCurrentSkin) shop->SetCurrentSkinSelect(skin.skinID);
}

void ShopRescueSkin::UpdateCurrentSkin() {
    if (!currentSkin_) return;
    // Copied because OnClickSkin assigns currentSkin_, which a reference would alias.
    const Skin skin = *currentSkin_;
    ButtonSkin* button = currentButtonSkin();
    OnClickSkin(skin, button, true);
    if (button) button->SetSkinData(skin.skinID);
}

void ShopRescueSkin::OnClickGet() {
    GameplayManager* gameplay = GameplayManager::Instance();
    if (!gameplay || !currentSkin_) return;
    // The id is taken now, since currentSkin_ may name another skin, or none, by the time the
    // reward arrives.
    const int id = currentSkin_->skinID;
    // A checked handle instead of a bare this: the reward is still granted if the tab is gone, and
    // only the refresh is skipped.
    Ref<ShopRescueSkin> self = refAs<ShopRescueSkin>();
    gameplay->ShowVideoReward(
        [self, id] {
            if (ShopManager* shop = ShopManager::Instance()) {
                // Unlocked before it is selected, so that the selection is made on a skin already
                // owned.
                shop->UnlockSkin(id, true);
                shop->SetCurrentSkinSelect(id);
            }
            // The highlight may have moved on while the video played: it is refreshed only if not.
            if (self && self->currentSkin_ && self->currentSkin_->skinID == id) self->UpdateCurrentSkin();
        },
        GameplayManager::RewardFor::GetSkinRescue);
}

void ShopRescueSkin::OnClickTry() {
    GameplayManager* gameplay = GameplayManager::Instance();
    if (!gameplay || !currentSkin_) return;
    const int id = currentSkin_->skinID;
    Ref<ShopRescueSkin> self = refAs<ShopRescueSkin>();
    gameplay->ShowVideoReward(
        [self, id] {
            if (ShopManager* shop = ShopManager::Instance()) shop->OnClickTrySkin(id);
            if (self && self->currentSkin_ && self->currentSkin_->skinID == id) self->UpdateCurrentSkin();
        },
        GameplayManager::RewardFor::TrySkinRescue);
}

}  // namespace qv
