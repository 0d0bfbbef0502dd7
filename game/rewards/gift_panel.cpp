/*
 * Calls NotiGift::SaveTimeCountDown whenever the gift screen is enabled, and lets the back button
 * return to the home screen.
 */
#include "game/rewards/gift_panel.h"

#include "game/core/ui_manager.h"
#include "game/rewards/noti_gift.h"

namespace qv {

void GiftPanel::OnCreated() {
    if (Button* b = backButton.Get()) b->onClick.AddListener([this] { OnclickBackButton(); });
}

void GiftPanel::OnEnabled() {
    NotiGift::SaveTimeCountDown(engine());
}

void GiftPanel::OnclickBackButton() {
    if (UIManager* ui = UIManager::Instance()) ui->ShowHome();
}

}  // namespace qv
