/*
 * Shows one gift box and hands its taps to the ListGift above it. SetViewGift draws the box from a
 * GiftData and remembers its index and whether it is open; the click handlers pass that index on,
 * and ListGift changes the table and calls SetViewGift again. Opening takes a detour: the tap
 * starts an animation, and the event in it calls ViewNew, which reports the box as opened.
 */
#include "game/rewards/gift.h"

#include <algorithm>
#include <string>

#include "engine/object.h"
#include "game/rewards/list_gift.h"
#include "game/screens/screen_util.h"
#include "game/skins/shop_manager.h"

namespace qv {

void Gift::OnCreated() {
    if (Button* b = button.Get()) b->onClick.AddListener([this] { OnClickInSideGift(); });
    if (Button* b = buttonGetSkin.Get()) b->onClick.AddListener([this] { OnClickGetSkin(); });
    if (Button* b = buttonUnlock.Get()) b->onClick.AddListener([this] { OnClickUnlockSkin(); });
    if (Animator* a = animator.Get())
        a->AddEventListener(
            VIEW_NEW, [this] { ViewNew(); }, this);
}

void Gift::OnStarted() {
    Owner();
}

// Searches the parents again on each call until a list is found, then keeps the handle. The result
// can be null, and callers check it.
ListGift* Gift::Owner() {
    if (!listGift_)
        if (ListGift* found = object().GetComponentInParent<ListGift>()) listGift_ = found->refAs<ListGift>();
    return listGift_.Get();
}

// Hides the state-dependent buttons first, then shows those of one of three states: closed, open
// or unlocked. `count` is the number of videos shared by the boxes.
void Gift::SetViewGift(const GiftData& giftData, int count) {
    idGift_ = giftData.idGift;
    opened_ = giftData.isView;
    screen::SetShown(unlockState, false);
    screen::SetShown(buttonUnlock, false);
    screen::SetShown(buttonGetSkin, false);
    screen::SetShown(buttonUnlocked, false);
    if (Button* b = button.Get()) b->interactable = true;
    const int price = giftData.numberVideoUnlock;
    if (giftData.isView) {
        StartRoutine(ShowOpened());
        // Exactly one of the two is shown: at a price of 6, a count of 6 offers the unlock and 5
        // offers another video.
        screen::SetShown(buttonUnlock, count >= price);
        screen::SetShown(buttonGetSkin, count < price);
        const bool premium = giftData.typeOfSkin == TypeOfSkin::PremiumSkin;
        screen::SetShown(borderYellow, premium);
        screen::SetShown(borderNormal, !premium);
        // Comes after the general open state and overrides its buttons. The box itself stops
        // taking taps.
        if (giftData.isUnlock) {
            screen::SetShown(unlockState, false);
            screen::SetShown(buttonUnlock, false);
            screen::SetShown(buttonGetSkin, false);
            screen::SetShown(buttonUnlocked, true);
            if (Button* b = button.Get()) b->interactable = false;
            screen::SetShown(barGreen, false);
            screen::SetShown(bgBarGreen, false);
            screen::SetShown(text, false);
        } else {
            screen::SetShown(barGreen, true);
            screen::SetShown(bgBarGreen, true);
            screen::SetShown(text, true);
            // Five of 6 videos fill about 0.83 of the bar, and 8 of 6 are capped at 1, though the
            // text still reads "8/6". A price of 0 gives a full bar without dividing.
            if (Image* bar = barGreen.Get())
                bar->fillAmount = price > 0 ? std::min(1.0f, float(count) / price) : 1.0f;
            if (Text* t = text.Get()) t->text = std::to_string(count) + "/" + std::to_string(price);
        }
    } else {
        // isUnlock is not consulted here, so a box whose skin is already owned still looks closed
        // until it is opened.
        screen::SetShown(unlockState, true);
        screen::SetShown(barGreen, false);
        screen::SetShown(bgBarGreen, false);
        screen::SetShown(text, false);
    }
    SkeletonGraphic* preview = skeleton.Get();
    ShopManager* shop = ShopManager::Instance();
    screen::SetShown(skeleton, giftData.isView);
    if (!preview || !shop) return;
    // The data is set before Initialize, and the animation state is fetched only afterwards; it
    // can be null.
    preview->SetSkeletonData(shop->GetSkeletonBySkinId(giftData.idSkin));
    preview->Initialize(true);
    if (AnimationState* state = preview->state()) state->SetAnimation(0, PREVIEW_ANIMATION, true);
}

// ListGift activates the box's object just before SetViewGift, and the flag reaches the animator
// one frame later.
Routine Gift::ShowOpened() {
    co_await WaitFrame{};
    if (Animator* a = animator.Get()) a->SetBool(IS_GIFT_UNLOCK, true);
}

void Gift::OnClickInSideGift() {
    // An open box has nothing more to show: the opening plays once.
    if (!Owner() || opened_) return;
    if (Animator* a = animator.Get()) {
        a->SetTrigger(UNLOCK_GIFT);
        a->SetEnabled(true);
    } else {
        ViewNew();  // no animation to wait for
    }
}

// A repeated event changes nothing, because ListGift ignores a box already marked as opened.
void Gift::ViewNew() {
    if (ListGift* owner = Owner()) owner->OnClickInsideGift(idGift_);
}

void Gift::OnClickGetSkin() {
    if (ListGift* owner = Owner()) owner->OnClickGetSkin();
}

void Gift::OnClickUnlockSkin() {
    if (ListGift* owner = Owner()) owner->OnClickUnlockSkin(idGift_);
}

}  // namespace qv
