// The home screen: the coin balance, a preview of one bike-and-rider skin with back and next arrows over the
// whole catalogue, play (to map selection), try or get the previewed skin by video, coins by video, and the
// lucky wheel and gift boxes once those screens exist. After a ride the preview opens on a random skin the
// player does not have yet, as a teaser.
#pragma once

#include <string>
#include <vector>

#include "engine/component.h"
#include "engine/handle.h"
#include "engine/reflection.h"
#include "engine/routine.h"
#include "engine/skeleton/skeleton_graphic.h"
#include "engine/ui/button.h"
#include "engine/ui/rect.h"
#include "engine/ui/text.h"
#include "game/core/disposable.h"
#include "game/skins/skin.h"

namespace qv {

class HomePanel : public Component {
  public:
    static constexpr float PANEL_HEIGHT = 1080.0f;  // reference pixels
    static constexpr float SNAPSHOT_SECONDS = 1.0f;

    Ref<Button> playBtn;
    Ref<Object> homePanel;  // hidden when play is pressed
    Ref<Button> buttonBackSkin, buttonNextSkin;
    Ref<Button> buttonTrySkin, buttonGetSkin;
    Ref<Button> buttonSpin, buttonGift;
    Ref<SkeletonGraphic> animation;  // the skin preview
    Ref<Rect> panel;
    Ref<Text> textCoin;
    Ref<Text> textCoinBonusIfWatchAds;
    int coinBonusIfWatchAds = 500;
    std::string snapHome = "Home";

    template <class F>
    static void Reflect(F& f) {
        f.Field("playBtn", &HomePanel::playBtn);
        f.Field("homePanel", &HomePanel::homePanel);
        f.Field("buttonBackSkin", &HomePanel::buttonBackSkin);
        f.Field("buttonNextSkin", &HomePanel::buttonNextSkin);
        f.Field("buttonTrySkin", &HomePanel::buttonTrySkin);
        f.Field("buttonGetSkin", &HomePanel::buttonGetSkin);
        f.Field("buttonSpin", &HomePanel::buttonSpin);
        f.Field("buttonGift", &HomePanel::buttonGift);
        f.Field("animation", &HomePanel::animation);
        f.Field("panel", &HomePanel::panel);
        f.Field("textCoin", &HomePanel::textCoin);
        f.Field("textCoinBonusIfWatchAds", &HomePanel::textCoinBonusIfWatchAds);
        f.Field("coinBonusIfWatchAds", &HomePanel::coinBonusIfWatchAds);
        f.Field("snapHome", &HomePanel::snapHome);
        f.Action("OnClickAddCoinButton", &HomePanel::OnClickAddCoinButton);
    }

    void OnClickPlayBtn();
    void OnClickBackNextSkin(int step);
    void OnClickTrySkin();
    void OnClickGetSkin();
    void OnClickAddCoinButton();
    void OnClickSpinButton();
    void OnClickGiftButton();
    void RefreshTextCoin();

    void SetCurrentSkin();
    void UpdateStateCurrentSkin();
    int GetRandomSkinLock() const;

    int currentIndexSkin() const { return currentIndexSkin_; }
    const std::vector<Skin>& listSkin() const { return listSkin_; }
    // The skin previewed now, or the default skin when the catalogue is empty.
    int PreviewedSkinId() const;

    void OnCreated() override;
    void OnEnabled() override;
    void OnDisabled() override;

  private:
    void BuildListSkin();
    bool IsCanPlaySkin(int skinId) const;
    bool IsRescueIndex(int index) const;
    void CheckPlaySkin();
    Routine CheckDailyBonus();

    std::vector<Skin> listSkin_;
    int rescueBegin_ = 0;
    int rescueEnd_ = 0;
    int currentIndexSkin_ = 0;
    Disposable disposableUnlockSkin_;
};

}  // namespace qv
