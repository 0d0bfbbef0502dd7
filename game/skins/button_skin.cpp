/*
 * Drives one skin button: SetSkinData fills it with a skin's preview, lock and trial marker, and
 * later changes of border or lock go through SetUnlock. While enabled it listens to selectSkinId,
 * and OnSelectSkinId compares each published id with its own. SetSkinData clears the selected
 * mark, so an id has to be published after the filling for the mark to show. Without a ShopManager
 * a filled button has no preview and reads as locked.
 */
#include "game/skins/button_skin.h"

#include "engine/object.h"
#include "game/core/rx_manager.h"
#include "game/objects/smart_pool.h"
#include "game/screens/screen_util.h"
#include "game/skins/shop_manager.h"

namespace qv {
namespace {
// Multiplies channel by channel: a border of (0.8, 0.5, 1, 1) under the default lock tint (0.35,
// 0.38, 0.5, 1) becomes (0.28, 0.19, 0.5, 1).
Color Times(Color a, Color b) {
    return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a};
}
}  // namespace

void ButtonSkin::OnCreated() {
    // The border keeps its authored look until a tab gives it its own.
    if (Image* b = border.Get()) borderColor_ = b->color;
}

void ButtonSkin::OnEnabled() {
    selectSubscription_ = RxManager::selectSkinId.Subscribe([this](int id) { OnSelectSkinId(id); });
}

void ButtonSkin::OnDisabled() {
    selectSubscription_.Dispose();
    if (SkeletonGraphic* preview = animation.Get())
        if (ShopManager* shop = ShopManager::Instance()) {
            preview->SetSkeletonData(shop->GetSkeletonCurrent());
            preview->Initialize(true);
        }
}

void ButtonSkin::SetSkinData(int skinId) {
    skinId_ = skinId;
    screen::SetShown(selected, false);
    ShopManager* shop = ShopManager::Instance();
    if (SkeletonGraphic* preview = animation.Get()) {
        preview->SetSkeletonData(shop ? shop->GetSkeletonBySkinId(skinId) : nullptr);
        preview->Initialize(true);
    }
    const bool onTrial = shop && shop->IsTrySkin(skinId);
    SetUnlock(onTrial || (shop && shop->IsOwnSkin(skinId)));
    screen::SetShown(trySkin, onTrial);
}

void ButtonSkin::SetUnlock(bool isUnlock) {
    unlocked_ = isUnlock;
    screen::SetShown(unLock, !isUnlock);
    const Color tint = isUnlock ? Color::White() : colorLock;
    if (SkeletonGraphic* preview = animation.Get()) preview->color = tint;
    if (Image* b = border.Get()) b->color = Times(borderColor_, tint);
}

void ButtonSkin::SetBorder(Color color) {
    // borderColor_ keeps the untinted colour, so SetUnlock starts from it each time and the lock
    // tint is not multiplied in twice.
    borderColor_ = color;
    SetUnlock(unlocked_);
}

void ButtonSkin::SetSelect(bool isSelect) {
    screen::SetShown(select, isSelect);
}

void ButtonSkin::OnSelectSkinId(int id) {
    screen::SetShown(selected, id == skinId_);
}

void ButtonSkin::Despan() {
    if (SmartPool* pool = SmartPool::Instance())
        pool->Despawn(object());
    else
        object().SetActive(false);
    // The preview the disabled button was given is dropped too: a pooled button shows nothing.
    if (SkeletonGraphic* preview = animation.Get()) preview->SetSkeletonData(nullptr);
}

}  // namespace qv
