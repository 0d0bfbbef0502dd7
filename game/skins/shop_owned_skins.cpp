/*
 * Supplies the shop's first tab with the skins that can be ridden now, and rides the one tapped.
 * The list is made afresh at each call from the catalogue and the shop manager's answers, so
 * nothing here has to be kept in step with later unlocks.
 */
#include "game/skins/shop_owned_skins.h"

#include "game/core/gameplay_manager.h"
#include "game/skins/shop_manager.h"
#include "game/skins/skin_data.h"

namespace qv {

std::vector<Skin> ShopOwnedSkins::Skins() const {
    std::vector<Skin> skins{Skin{}};  // the default skin, in no list
    GameplayManager* gameplay = GameplayManager::Instance();
    ShopManager* shop = ShopManager::Instance();
    const SkinData* catalogue = gameplay ? gameplay->skinData.get() : nullptr;
    if (!catalogue || !shop) return skins;
    auto add = [&](const auto& list, SkinKind kind) {
        for (const Skin& s : list)
            if (s.skinID != 0 && (shop->IsOwnSkin(s.skinID) || shop->IsTrySkin(s.skinID))) {
                skins.push_back(s);
                // The copy carries its list's kind; the catalogue record stays untouched.
                skins.back().kind = kind;
            }
    };
    add(catalogue->premiumSkin, SkinKind::Premium);
    add(catalogue->rescueSkin, SkinKind::Rescue);
    add(catalogue->coinSkin, SkinKind::Coin);
    return skins;
}

void ShopOwnedSkins::OnSkinClicked(const Skin& skin, bool isSetCurrentSkin) {
    // A highlight made while the tab opens passes false, so merely opening it selects nothing.
    if (!isSetCurrentSkin) return;
    if (ShopManager* shop = ShopManager::Instance()) shop->SetCurrentSkinSelect(skin.skinID);
}

}  // namespace qv
