// The skin shop screen: four tabs through its tab switcher — the skins the player can ride (tab 0, where
// it opens by default), premium (1), rescue (2) and coin (3) — the coin counter, a dot while the day's
// free coins wait, and the back button home. The screen manager opens it at a tab (ShowShopPanel).
#pragma once

#include "engine/component.h"
#include "engine/handle.h"
#include "engine/reflection.h"
#include "engine/ui/button.h"
#include "game/core/disposable.h"
#include "game/screens/mini_panel_manager.h"

namespace qv {

class ShopPanel : public Component {
  public:
    enum Tab { TAB_OWNED = 0, TAB_PREMIUM = 1, TAB_RESCUE = 2, TAB_COIN = 3 };

    Ref<Button> backButton;
    Ref<Object> imageNotiCoinFree;  // the free-coin dot
    Ref<MiniPanelManager> miniPanelManager;

    template <class F>
    static void Reflect(F& f) {
        f.Field("backButton", &ShopPanel::backButton);
        f.Field("imageNotiCoinFree", &ShopPanel::imageNotiCoinFree);
        f.Field("miniPanelManager", &ShopPanel::miniPanelManager);
    }

    void ShowTab(int tab);
    void OnClickBackButton();
    void UpdateNotiFreeCoin();

    void OnCreated() override;
    void OnEnabled() override;
    void OnDisabled() override;

  private:
    Disposable freeCoinSubscription_;
};

}  // namespace qv
