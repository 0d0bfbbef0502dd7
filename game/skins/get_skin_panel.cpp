/*
 * Runs one skin offer from its buttons to the victory. SetUnlockSkin arms the offer by clearing
 * won_ and showing the buttons for the skin's kind; OnEnabled starts the preview and the delayed
 * continue button. Continue, try and buy publish the win through Win, at once or after the video,
 * while a skin got by video leaves the win to NewSkinPanel::callbackClose. They share won_: once
 * it is set, no second win is published until the next SetUnlockSkin.
 */
#include "game/skins/get_skin_panel.h"

#include "engine/object.h"
#include "game/core/gameplay_manager.h"
#include "game/core/rx_manager.h"
#include "game/core/ui_manager.h"
#include "game/screens/screen_util.h"
#include "game/skins/new_skin_panel.h"
#include "game/skins/shop_manager.h"

namespace qv {

void GetSkinPanel::OnCreated() {
    if (Button* b = buttonContinue.Get()) b->onClick.AddListener([this] { OnClickTapToHome(); });
    if (Button* b = ButtonGet.Get()) b->onClick.AddListener([this] { OnClickGetSkinButton(); });
    if (Button* b = buttonTry.Get()) b->onClick.AddListener([this] { OnclickTry(); });
    if (Button* b = buttonBuy.Get()) b->onClick.AddListener([this] { OnClickBuy(); });
}

// Starts with the offer buttons hidden, so that a panel used again shows none left from the
// previous offer; a skin of kind None ends with continue alone.
void GetSkinPanel::SetUnlockSkin(const Skin& skin) {
    screen::SetShown(buttonBuy, false);
    screen::SetShown(buttonTry, false);
    screen::SetShown(ButtonGet, false);
    skinID = skin.skinID;
    typeOfSkin_ = 0;
    won_ = false;
    switch (skin.kind) {
        case SkinKind::Rescue:
            screen::SetShown(ButtonGet, true);
            typeOfSkin_ = static_cast<int>(SkinKind::Rescue);
            break;
        case SkinKind::Premium:
        case SkinKind::Coin: {
            // Buy leads to the shop: without one it would only skip to the victory.
            UIManager* ui = UIManager::Instance();
            screen::SetShown(buttonBuy, ui && ui->HasShopPanel());
            screen::SetShown(buttonTry, true);
            typeOfSkin_ = static_cast<int>(skin.kind);
            break;
        }
        case SkinKind::None:
            break;
    }
}

void GetSkinPanel::OnEnabled() {
    screen::SetShown(buttonContinue, false);
    StartRoutine(ShowPreview());
    StartRoutine(ShowContinue());
}

Routine GetSkinPanel::ShowPreview() {
    // skinID is read only after this wait, so a SetUnlockSkin that follows the activation in the
    // same frame still decides the preview.
    co_await WaitEndOfFrame{};
    SkeletonGraphic* preview = skelaton.Get();
    ShopManager* shop = ShopManager::Instance();
    if (!preview || !shop) co_return;
    preview->SetSkeletonData(shop->GetSkeletonBySkinId(skinID));
    preview->Initialize(true);
    if (AnimationState* state = preview->state()) state->AddAnimation(0, PREVIEW_ANIMATION, true, 0.0f);
}

Routine GetSkinPanel::ShowContinue() {
    // Real time: the ride may have left the game's clock stopped.
    co_await WaitRealSeconds{static_cast<float>(timeDelay_)};
    screen::SetShown(buttonContinue, true);
}

void GetSkinPanel::Win() {
    if (won_) return;
    won_ = true;
    RxManager::playerWin.Publish(true);
}

void GetSkinPanel::OnClickTapToHome() {
    Win();
    object().SetActive(false);
}

void GetSkinPanel::OnClickGetSkinButton() {
    GameplayManager* gameplay = GameplayManager::Instance();
    if (!gameplay || won_) return;
    Ref<GetSkinPanel> self = refAs<GetSkinPanel>();
    const int id = skinID;
    gameplay->ShowVideoReward(
        [self, id] {
            // The player may have left through another button before the callback runs, or the
            // panel may be gone; either way nothing is unlocked.
            if (!self || self->won_) return;
            // The victory follows once the new-skin popup is closed.
            NewSkinPanel::callbackClose = [self] {
                if (self) self->Win();
            };
            self->object().SetActive(false);
            // Comes after callbackClose is set, because PurchaseSkin publishes the new skin for
            // the popup, whose closing runs that callback.
            if (ShopManager* shop = ShopManager::Instance()) shop->PurchaseSkin(id, true);
        },
        GameplayManager::RewardFor::GetSkinPopup);
}

void GetSkinPanel::OnclickTry() {
    GameplayManager* gameplay = GameplayManager::Instance();
    if (!gameplay || won_) return;
    Ref<GetSkinPanel> self = refAs<GetSkinPanel>();
    const int id = skinID;
    gameplay->ShowVideoReward(
        [self, id] {
            if (!self || self->won_) return;
            // The trial is saved before the win is published, so whatever answers the victory
            // already finds this skin on trial.
            if (ShopManager* shop = ShopManager::Instance()) shop->OnClickTrySkin(id);
            self->OnClickTapToHome();
        },
        GameplayManager::RewardFor::TrySkinPopup);
}

void GetSkinPanel::OnClickBuy() {
    if (won_) return;
    RxManager::openShop.Publish(true);
    // The win is decided now; the shop opens at the end of the frame and the victory screen stays behind
    // it unshown (the screen manager keeps one screen at a time).
    Win();
    // OpenShop is static and runs on the UIManager, so it does not depend on this panel, which is
    // hidden next.
    if (UIManager* ui = UIManager::Instance()) ui->StartRoutine(OpenShop(typeOfSkin_));
    object().SetActive(false);
}

Routine GetSkinPanel::OpenShop(int tab) {
    co_await WaitEndOfFrame{};
    if (UIManager* ui = UIManager::Instance()) ui->ShowShopPanel(tab);
}

}  // namespace qv
