#include "game/skins/button_shop_script.h"

#include "engine/object.h"
#include "engine/ui/button.h"
#include "game/core/gameplay_manager.h"
#include "game/core/rx_manager.h"
#include "game/screens/screen_util.h"
#include "game/services/analytics_manager.h"

namespace qv {

void ButtonShopScript::OnCreated() {
    if (Button* b = object().GetComponent<Button>()) b->onClick.AddListener([this] { OnClickShopButton(); });
}

void ButtonShopScript::OnEnabled() {
    // Not refreshed while shown: the dot says what was so when the screen opened.
    GameplayManager* gameplay = GameplayManager::Instance();
    screen::SetShown(imageNoti, gameplay && gameplay->CanFreeCoin());
}

void ButtonShopScript::OnClickShopButton() {
    if (AnalyticsManager* analytics = AnalyticsManager::Instance()) analytics->LogClickShop();
    RxManager::clickShopButton.Publish(true);
}

}  // namespace qv
