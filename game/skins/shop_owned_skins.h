// The shop's first tab, the one it opens on: the skins the player can ride now — the default skin, then
// every owned skin and the one on trial, premium, rescue and coin in catalogue order — with the ridden one
// highlighted. Tapping one rides it. Never empty: the default skin is always owned, and it is the only
// place to go back to it.
#pragma once

#include "engine/handle.h"
#include "engine/reflection.h"
#include "engine/skeleton/skeleton_graphic.h"
#include "game/skins/shop_skin_tab.h"

namespace qv {

class ShopOwnedSkins : public ShopSkinTab {
  public:
    Ref<SkeletonGraphic> animation;  // the large preview of the highlighted skin

    template <class F>
    static void Reflect(F& f) {
        ReflectTab(f);
        f.Field("animation", &ShopOwnedSkins::animation);
    }

  protected:
    std::vector<Skin> Skins() const override;
    void OnSkinClicked(const Skin& skin, bool isSetCurrentSkin) override;
    SkeletonGraphic* LargePreview() const override { return animation.Get(); }
};

}  // namespace qv
