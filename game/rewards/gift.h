// One gift box: closed, then opened (its skin and the videos banked toward it), then unlocked. The box's own
// button plays the opening animation, whose "ViewNew" event marks the box opened; the video button banks one
// video for all boxes; the unlock button spends the box's price in videos and gives its skin.
#pragma once

#include "engine/anim/animator.h"
#include "engine/component.h"
#include "engine/handle.h"
#include "engine/reflection.h"
#include "engine/routine.h"
#include "engine/skeleton/skeleton_graphic.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/rewards/gift_data.h"

namespace qv {

class ListGift;

class Gift : public Component {
  public:
    static constexpr const char* IS_GIFT_UNLOCK = "isGiftUnlock";
    static constexpr const char* UNLOCK_GIFT = "UnlockGift";
    static constexpr const char* VIEW_NEW = "ViewNew";
    static constexpr const char* PREVIEW_ANIMATION = "idle3";

    Ref<SkeletonGraphic> skeleton;
    Ref<Text> text;       // progress, "5/6"
    Ref<Image> barGreen;  // filled to the progress
    Ref<Object> bgBarGreen;
    Ref<Object> unlockState;  // the closed box
    Ref<Object> borderYellow, borderNormal;
    Ref<Button> buttonGetSkin;  // watch a video
    Ref<Button> buttonUnlock;
    Ref<Button> buttonUnlocked;  // shown once the skin is given
    Ref<Button> button;          // the box itself: opens it
    Ref<Animator> animator;

    template <class F>
    static void Reflect(F& f) {
        f.Field("skeleton", &Gift::skeleton);
        f.Field("text", &Gift::text);
        f.Field("barGreen", &Gift::barGreen);
        f.Field("bgBarGreen", &Gift::bgBarGreen);
        f.Field("unlockState", &Gift::unlockState);
        f.Field("borderYellow", &Gift::borderYellow);
        f.Field("borderNormal", &Gift::borderNormal);
        f.Field("buttonGetSkin", &Gift::buttonGetSkin);
        f.Field("buttonUnlock", &Gift::buttonUnlock);
        f.Field("buttonUnlocked", &Gift::buttonUnlocked);
        f.Field("button", &Gift::button);
        f.Field("animator", &Gift::animator);
    }

    void SetViewGift(const GiftData& giftData, int count);
    void OnClickInSideGift();
    void ViewNew();
    void OnClickGetSkin();
    void OnClickUnlockSkin();

    int idGift() const { return idGift_; }

    void OnCreated() override;
    void OnStarted() override;

  private:
    Routine ShowOpened();
    ListGift* Owner();

    int idGift_ = 0;
    bool opened_ = false;
    Ref<ListGift> listGift_;
};

}  // namespace qv
