// The screen manager: which main screen shows (home, map selection, ride HUD, game over, victory, lucky
// wheel, gift boxes, shop), the overlays, and the victory sequence with its coins by stars.
//
// This first version keeps the screen state and does everything that needs no screen: the victory delay and
// payment, the loss log, the input block. The screens hook in where the comments say.
#pragma once

#include <optional>
#include <string>

#include "engine/handle.h"
#include "engine/reflection.h"
#include "engine/routine.h"
#include "engine/ui/text.h"
#include "game/core/singleton_dont_destroy.h"
#include "game/skins/skin.h"

namespace qv {

class UIManager : public SingletonDontDestroy<UIManager> {
  public:
    enum class MainScreen { None, Home, MapPanel, Gameplay, GameOver, Victory, Spin, Gift, Shop };

    Ref<Text> timeOfPlayer;    // the victory screen's "Your Time" label
    int CoinIfWin1Star = 100;  // coins paid for a finish with 1 star
    int CoinIfWin2Star = 200;
    int CoinIfWin3Star = 300;
    float timeDelayWin = 2.0f;  // game seconds between the win and the victory screen
    std::string snapWin = "Victory";
    bool isWin = false;       // a map was finished; a crash no longer opens the game-over screen
    Ref<Object> eventSystem;  // the interface's input dispatcher; inactive blocks every touch

    static void Reflect(Fields<UIManager>& f) {
        f.Field("timeOfPlayer", &UIManager::timeOfPlayer);
        f.Field("CoinIfWin1Star", &UIManager::CoinIfWin1Star);
        f.Field("CoinIfWin2Star", &UIManager::CoinIfWin2Star);
        f.Field("CoinIfWin3Star", &UIManager::CoinIfWin3Star);
        f.Field("timeDelayWin", &UIManager::timeDelayWin, "s");
        f.Field("snapWin", &UIManager::snapWin);
        f.Field("isWin", &UIManager::isWin);
        f.Field("eventSystem", &UIManager::eventSystem);
    }

    void OnStarted() override;

    void DeactiveUI();
    void ShowHome();
    void ShowMapPanel();
    void ShowGameplay();
    void ShowShopPanel(int indexTab);
    void ShowSpinPanel();
    void ShowGiftPanel();
    void ShowPausePanel();
    void ShowGameOver();
    void ShowVictory();
    void ShowDailyBonus();
    void ActiveGetSkinPanel(std::optional<Skin> skin);
    void ActiveNewSkinPanel(bool active, int idSkin);
    void SetTextCoinForAnim(int coin);
    void ActiveEventSystem(bool active);
    void ShowPlayerTime(float time);
    void ShowBestTime(int map);
    void ShowStar(int sao) { starWin_ = sao; }
    void AddCoinWithStar(int star);
    void AddX2CoinWithStar(int star);
    void OnClickX2CoinIfWin();

    // Coins a finish with `star` stars pays; 0 for anything but 1..3.
    int CoinForStars(int star) const;

    MainScreen mainScreen() const { return mainScreen_; }
    bool pauseShown() const { return pauseShown_; }
    bool inputBlocked() const { return inputBlocked_; }
    int starWin() const { return starWin_; }
    int starX() const { return starX_; }
    const std::string& playerTimeText() const { return playerTimeText_; }
    // The star animation trigger of the last victory ("Get3Star" ... "Get0Star").
    const std::string& victoryTrigger() const { return victoryTrigger_; }

  private:
    Routine VictorySequence();
    void Show(MainScreen screen);

    MainScreen mainScreen_ = MainScreen::None;
    bool pauseShown_ = false;
    bool inputBlocked_ = false;
    int starX_ = 0;
    int starWin_ = 0;
    std::string playerTimeText_;
    std::string victoryTrigger_;
};

}  // namespace qv
