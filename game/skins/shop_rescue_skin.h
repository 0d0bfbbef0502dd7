// The shop's rescue tab: skins earned by map progress. A locked one can be tried for one map by video
// below its map ("Unlock at Level N") and got by video from its map on; an owned one, or the one on
// trial, is ridden when tapped.
#pragma once

#include "engine/handle.h"
#include "engine/reflection.h"
#include "engine/skeleton/skeleton_graphic.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"
#include "game/skins/shop_skin_tab.h"

namespace qv {

class ShopRescueSkin : public ShopSkinTab {
  public:
    Ref<SkeletonGraphic> animation;
    Ref<Button> buttonGet, buttonTry;
    Ref<Text> textLevelUnlock;  // "Unlock at Level N"; its parent shows and hides with it

    template <class F>
    static void Reflect(F& f) {
        ReflectTab(f);
        f.Field("animation", &ShopRescueSkin::animation);
        f.Field("buttonGet", &ShopRescueSkin::buttonGet);
        f.Field("buttonTry", &ShopRescueSkin::buttonTry);
        f.Field("textLevelUnlock", &ShopRescueSkin::textLevelUnlock);
    }

    void OnClickGet();
    void OnClickTry();
    void UpdateCurrentSkin();

    void OnCreated() override;

  protected:
    std::vector<Skin> Skins() const override;
    void LogOpened() override;
    void OnSkinClicked(const Skin& skin, bool isSetCurrentSkin) override;
    SkeletonGraphic* LargePreview() const override { return animation.Get(); }
    void AfterTearDown() override { ShowActions(false, false); }

  private:
    void ShowActions(bool get, bool tryIt);
};

}  // namespace qv
