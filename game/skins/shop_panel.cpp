/*
 * Wires the shop screen: the back button hides the panel and asks for the home screen, and the
 * free-coin dot follows the gameplay manager's answer while the panel is enabled.
 */
#include "game/skins/shop_panel.h"

#include "engine/object.h"
#include "game/core/gameplay_manager.h"
#include "game/core/rx_manager.h"
#include "game/core/ui_manager.h"
#include "game/screens/screen_util.h"

namespace qv {

void ShopPanel::OnCreated() {
    if (Button* b = backButton.Get()) b->onClick.AddListener([this] { OnClickBackButton(); });
}

void ShopPanel::OnEnabled() {
    // The subscription reports only later changes, so the dot is first set by hand.
    UpdateNotiFreeCoin();
    freeCoinSubscription_ = RxManager::freeCoin.Subscribe([this] { UpdateNotiFreeCoin(); });
}

void ShopPanel::OnDisabled() {
    // The listener captures this panel, so it must not outlive the enabled state.
    freeCoinSubscription_.Dispose();
}

void ShopPanel::ShowTab(int tab) {
    if (MiniPanelManager* tabs = miniPanelManager.Get()) tabs->ShowTab(tab);
}

void ShopPanel::OnClickBackButton() {
    object().SetActive(false);
    if (UIManager* ui = UIManager::Instance()) ui->ShowHome();
}

void ShopPanel::UpdateNotiFreeCoin() {
    GameplayManager* gameplay = GameplayManager::Instance();
    screen::SetShown(imageNotiCoinFree, gameplay && gameplay->CanFreeCoin());
}

}  // namespace qv
