// The shop's premium tab: every premium skin, all owned; tapping one rides it. It always opens on its
// first skin.
#pragma once

#include "engine/handle.h"
#include "engine/reflection.h"
#include "engine/skeleton/skeleton_graphic.h"
#include "game/skins/shop_skin_tab.h"

namespace qv {

class ShopPremium : public ShopSkinTab {
  public:
    Ref<SkeletonGraphic> animation;  // the large preview of the highlighted skin

    template <class F>
    static void Reflect(F& f) {
        ReflectTab(f);
        f.Field("animation", &ShopPremium::animation);
    }

    void UpdateCurrentSkin();

  protected:
    std::vector<Skin> Skins() const override;
    void LogOpened() override;
    void AfterSetSkinData(ButtonSkin& button) override;
    bool TakesPartInDefault() const override { return false; }
    void OnSkinClicked(const Skin& skin, bool isSetCurrentSkin) override;
    SkeletonGraphic* LargePreview() const override { return animation.Get(); }
};

}  // namespace qv
