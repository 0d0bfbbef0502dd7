/*
 * Fills the premium tab from the catalogue's premium list and rides the skin that is tapped. Every
 * button is shown as unlocked, without asking the shop manager about ownership.
 */
#include "game/skins/shop_premium.h"

#include "game/core/gameplay_manager.h"
#include "game/screens/screen_util.h"
#include "game/services/analytics_manager.h"
#include "game/skins/shop_manager.h"
#include "game/skins/skin_data.h"

namespace qv {

std::vector<Skin> ShopPremium::Skins() const {
    std::vector<Skin> skins;
    GameplayManager* gameplay = GameplayManager::Instance();
    if (const SkinData* catalogue = gameplay ? gameplay->skinData.get() : nullptr)
        for (const PremiumSkin& s : catalogue->premiumSkin)
            skins.push_back(s), skins.back().kind = SkinKind::Premium;
    // Without a gameplay manager or catalogue the list is empty, and the tab then highlights
    // nothing.
    return skins;
}

void ShopPremium::LogOpened() {
    if (AnalyticsManager* analytics = AnalyticsManager::Instance()) analytics->LogClickPremiumSkin();
}

void ShopPremium::AfterSetSkinData(ButtonSkin& button) {
    button.SetUnlock(true);
    screen::SetShown(button.trySkin, false);
}

void ShopPremium::OnSkinClicked(const Skin& skin, bool isSetCurrentSkin) {
    if (!isSetCurrentSkin) return;
    if (ShopManager* shop = ShopManager::Instance()) shop->SetCurrentSkinSelect(skin.skinID);
}

void ShopPremium::UpdateCurrentSkin() {
    ButtonSkin* button = currentButtonSkin();
    if (!currentSkin_) return;
    // A copy, because OnClickSkin writes currentSkin_ while still reading its argument.
    const Skin skin = *currentSkin_;
    OnClickSkin(skin, button, true);
    // Done after the click, so the button is redrawn from the selection just made.
    if (button) button->SetSkinData(skin.skinID);
}

}  // namespace qv
