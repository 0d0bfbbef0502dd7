// The shop's coin tab: the coin skins, the first on a large featured button, the rest in the grid. They
// are bought only at random: RANDOM_SKIN_PRICE coins unlock one coin skin the player lacks, drawn among
// those, and the bought skin is not selected. An owned coin skin is ridden when tapped. The tab also
// offers the day's free coins, or coins for a video once they are taken.
#pragma once

#include <vector>

#include "engine/handle.h"
#include "engine/reflection.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"
#include "game/core/disposable.h"
#include "game/skins/shop_skin_tab.h"

namespace qv {

class ShopCoinSkin : public ShopSkinTab {
  public:
    Ref<ButtonSkin> buttonSkinHot;  // the featured button of the list's first skin, kept with the screen
    Ref<Button> buttonRandom;
    Ref<Text> textRandomPrice;
    Ref<Button> buttonFreeCoin, buttonVideoCoin;

    template <class F>
    static void Reflect(F& f) {
        ReflectTab(f);
        f.Field("buttonSkinHot", &ShopCoinSkin::buttonSkinHot);
        f.Field("buttonRandom", &ShopCoinSkin::buttonRandom);
        f.Field("textRandomPrice", &ShopCoinSkin::textRandomPrice);
        f.Field("buttonFreeCoin", &ShopCoinSkin::buttonFreeCoin);
        f.Field("buttonVideoCoin", &ShopCoinSkin::buttonVideoCoin);
    }

    void OnClickRandom();
    // At least one coin skin is not owned.
    bool CheckCanRandom() const;
    void UpdateButtonCoin();
    // The indices (in the coin list) of the skins the last random purchase could draw from.
    const std::vector<int>& listRandom() const { return listRandom_; }

    void OnCreated() override;

  protected:
    std::vector<Skin> Skins() const override;
    void LogOpened() override;
    int FirstSpawned() const override { return 1; }
    ButtonSkin* FixedButton(int index) override { return index == 0 ? buttonSkinHot.Get() : nullptr; }
    bool ClickSounds(int index) const override { return index == 0; }
    void OnSkinClicked(const Skin& skin, bool isSetCurrentSkin) override;
    void AfterBuild() override;
    void AfterTearDown() override { freeCoinSubscription_.Dispose(); }

  private:
    void BuyRandom();

    std::vector<int> listRandom_;
    Disposable freeCoinSubscription_;
};

}  // namespace qv
