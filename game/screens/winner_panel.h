// The victory screen: the stars won (the star animation, fired by the screen manager, calls
// ActiveEfectInStar1..3 as each star lands), the map's star times, the new-best-time badge, the coins won
// counting up and the balance, and the ways on: next, replay, map selection, home, the doubled coins by
// video, and the lucky wheel and gift boxes once those screens exist.
#pragma once

#include <string>

#include "engine/audio/audio_source.h"
#include "engine/component.h"
#include "engine/handle.h"
#include "engine/reflection.h"
#include "engine/routine.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"
#include "game/core/subscriptions.h"

namespace qv {

class WinnerPanel : public Component {
  public:
    static constexpr float EFFECT_RESTART_SECONDS = 1.8f;  // game seconds between restarts of the effects
    static constexpr int EFFECT_RESTARTS = 3;
    static constexpr float TAP_TO_PLAY_DELAY = 2.0f;  // game seconds before the tap-to-continue shows
    static constexpr float COUNT_UP_SECONDS = 2.0f;
    static constexpr float SNAPSHOT_SECONDS = 0.5f;

    Ref<Object> _1sao, _2sao, _3sao;
    Ref<Object> bestTime;
    Ref<Text> _1StarText, _2StarText, _3StarText;
    Ref<Object> efectWin1, efectWin2, efectWin3;
    Ref<Object> efectStar1, efectStar2, efectStar3;
    Ref<Text> textCoin;
    Ref<Text> textCoinX2;
    Ref<Text> coinText;
    Ref<AudioSource> audioSourceWin;
    std::string audioStarOne = "coin";
    std::string audioStarTwo = "coin";
    std::string audioStarThree = "jingle";
    std::string snapWin = "Victory";
    Ref<Button> buttonMap, buttonReplay, buttonTapToPlay, buttonNext, buttonX2Coin;
    Ref<Object> ratePanel;
    // The lucky-wheel and gift buttons: shown only once the screen manager has those screens.
    Ref<Button> buttonSpin, buttonGift;

    template <class F>
    static void Reflect(F& f) {
        f.Field("_1sao", &WinnerPanel::_1sao);
        f.Field("_2sao", &WinnerPanel::_2sao);
        f.Field("_3sao", &WinnerPanel::_3sao);
        f.Field("bestTime", &WinnerPanel::bestTime);
        f.Field("_1StarText", &WinnerPanel::_1StarText);
        f.Field("_2StarText", &WinnerPanel::_2StarText);
        f.Field("_3StarText", &WinnerPanel::_3StarText);
        f.Field("efectWin1", &WinnerPanel::efectWin1);
        f.Field("efectWin2", &WinnerPanel::efectWin2);
        f.Field("efectWin3", &WinnerPanel::efectWin3);
        f.Field("efectStar1", &WinnerPanel::efectStar1);
        f.Field("efectStar2", &WinnerPanel::efectStar2);
        f.Field("efectStar3", &WinnerPanel::efectStar3);
        f.Field("textCoin", &WinnerPanel::textCoin);
        f.Field("textCoinX2", &WinnerPanel::textCoinX2);
        f.Field("coinText", &WinnerPanel::coinText);
        f.Field("audioSourceWin", &WinnerPanel::audioSourceWin);
        f.Field("audioStarOne", &WinnerPanel::audioStarOne);
        f.Field("audioStarTwo", &WinnerPanel::audioStarTwo);
        f.Field("audioStarThree", &WinnerPanel::audioStarThree);
        f.Field("snapWin", &WinnerPanel::snapWin);
        f.Field("buttonMap", &WinnerPanel::buttonMap);
        f.Field("buttonReplay", &WinnerPanel::buttonReplay);
        f.Field("buttonTapToPlay", &WinnerPanel::buttonTapToPlay);
        f.Field("buttonNext", &WinnerPanel::buttonNext);
        f.Field("buttonX2Coin", &WinnerPanel::buttonX2Coin);
        f.Field("ratePanel", &WinnerPanel::ratePanel);
        f.Field("buttonSpin", &WinnerPanel::buttonSpin);
        f.Field("buttonGift", &WinnerPanel::buttonGift);
        f.Action("OnClickHomeBtn", &WinnerPanel::OnClickHomeBtn);
        f.Action("OnClickSpinButton", &WinnerPanel::OnClickSpinButton);
        f.Action("OnClickGiftButton", &WinnerPanel::OnClickGiftButton);
        f.Action("ActiveEfectInStar1", &WinnerPanel::ActiveEfectInStar1);
        f.Action("ActiveEfectInStar2", &WinnerPanel::ActiveEfectInStar2);
        f.Action("ActiveEfectInStar3", &WinnerPanel::ActiveEfectInStar3);
    }

    // From the screen manager.
    void SetText1Star(int seconds);
    void SetText2Star(int seconds);
    void SetText3Star(int seconds);
    void ShowAddCoin(int coins);
    void ShowAddX2Coin(int start, int target);

    void OnClickMap();
    void OnClickReplay();
    void OnClickNextBtn();
    void OnClickx2Coin();
    void OnClickHomeBtn();
    void OnClickSpinButton();
    void OnClickGiftButton();
    void ActiveEfectInStar1();
    void ActiveEfectInStar2();
    void ActiveEfectInStar3();
    void RefreshTextCoin();

    int score() const { return score_; }

    void OnCreated() override;
    void OnEnabled() override;
    void OnDisabled() override;

  private:
    void Hide();
    void CountUp(int start, int target);
    void ActiveEfectInStar(Object* effect, const std::string& clip);
    Routine RefreshAtEndOfFrame();
    Routine RestartEffects();
    Routine ShowTapToPlayLater();

    int score_ = 0;
    Subscriptions subscriptions_;
};

}  // namespace qv
