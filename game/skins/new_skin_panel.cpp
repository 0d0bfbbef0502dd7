/*
 * Shows a given skin in the popup and, on closing, hides the popup through the UIManager and then
 * runs the stored callback once.
 */
#include "game/skins/new_skin_panel.h"

#include "game/core/ui_manager.h"
#include "game/skins/shop_manager.h"

namespace qv {

void NewSkinPanel::OnCreated() {
    if (Button* b = buttonClose.Get()) b->onClick.AddListener([this] { OnclickBackButton(); });
}

void NewSkinPanel::SetSkin(int skinid) {
    skinId_ = skinid;
    SkeletonGraphic* preview = skeletonSkin.Get();
    ShopManager* shop = ShopManager::Instance();
    if (!preview || !shop) return;
    preview->SetSkeletonData(shop->GetSkeletonBySkinId(skinid));
    preview->Initialize(true);
}

void NewSkinPanel::OnclickBackButton() {
    if (UIManager* ui = UIManager::Instance()) ui->ActiveNewSkinPanel(false, 0);
    // Taken out before it runs: whatever it opens may close this popup again.
    std::function<void()> callback = std::move(callbackClose);
    // A moved-from std::function may still hold something, so it is emptied explicitly, and before
    // the call, so that the callback can store a new one.
    callbackClose = nullptr;
    if (callback) callback();
}

}  // namespace qv
