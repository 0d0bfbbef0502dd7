// The skin offer at the finish of a map tied to a skin the player lacks: get it by video (rescue skins),
// or try it for one map by video or go to the shop (coin and premium skins), or carry on. Every way out
// goes on to the victory exactly once, whatever the player taps twice.
#pragma once

#include <cstdint>

#include "engine/component.h"
#include "engine/handle.h"
#include "engine/reflection.h"
#include "engine/routine.h"
#include "engine/skeleton/skeleton_graphic.h"
#include "engine/ui/button.h"
#include "game/skins/skin.h"

namespace qv {

class GetSkinPanel : public Component {
  public:
    static constexpr const char* PREVIEW_ANIMATION = "idle3";

    Ref<SkeletonGraphic> skelaton;  // the offered skin's preview
    Ref<Button> buttonContinue, buttonTry, buttonBuy, ButtonGet;
    int32_t skinID = 0;

    template <class F>
    static void Reflect(F& f) {
        f.Field("skelaton", &GetSkinPanel::skelaton);
        f.Field("buttonContinue", &GetSkinPanel::buttonContinue);
        f.Field("buttonTry", &GetSkinPanel::buttonTry);
        f.Field("buttonBuy", &GetSkinPanel::buttonBuy);
        f.Field("ButtonGet", &GetSkinPanel::ButtonGet);
        f.Field("skinID", &GetSkinPanel::skinID);
    }

    void SetUnlockSkin(const Skin& skin);
    void OnClickTapToHome();
    void OnClickGetSkinButton();
    void OnclickTry();
    void OnClickBuy();

    // The shop tab of the offered skin's kind (premium 1, coin 3), 2 for rescue, 0 for none.
    int typeOfSkin() const { return typeOfSkin_; }

    void OnCreated() override;
    void OnEnabled() override;

  private:
    Routine ShowPreview();
    Routine ShowContinue();
    static Routine OpenShop(int tab);
    // Publishes playerWin unless this offer already has.
    void Win();

    uint8_t timeDelay_ = 2;  // real seconds before continue shows
    int typeOfSkin_ = 0;
    bool won_ = true;  // nothing offered yet: nothing to win
};

}  // namespace qv
