// The screen manager: which main screen shows (home, map selection, ride HUD, game over, victory, lucky
// wheel, gift boxes, shop), the overlays, and the victory sequence with its coins by stars.
//
// The screens are templates (data/UI/...), each built once when the manager is created and from then on
// only shown and hidden. A screen whose template is missing or broken is reported by the loader and left
// out; the game goes on with the screens it has, and the operations of a missing screen do nothing.
// Screen fields left unset are filled from the screens built; a screen's widget left unset in its template
// is reported naming the template and the field.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/anim/animator.h"
#include "engine/handle.h"
#include "engine/reflection.h"
#include "engine/routine.h"
#include "engine/ui/text.h"
#include "game/core/singleton_dont_destroy.h"
#include "game/rewards/add_coin_animation.h"
#include "game/screens/game_over_panel.h"
#include "game/screens/gameplay_panel.h"
#include "game/screens/home_panel.h"
#include "game/screens/map_panel.h"
#include "game/screens/pause_panel.h"
#include "game/screens/winner_panel.h"
#include "game/skins/shop_panel.h"
#include "game/skins/skin.h"

namespace qv {

class Template;

class UIManager : public SingletonDontDestroy<UIManager> {
  public:
    enum class MainScreen { None, Home, MapPanel, Gameplay, GameOver, Victory, Spin, Gift, Shop };

    // The game's screens (the Home scene lists them), built in this order: later ones draw over earlier
    // ones of the same sort order.
    static inline const std::vector<std::string> GAME_SCREENS = {
        "UI/Gameplay", "UI/Home",    "UI/MapSelect", "UI/GameOver", "UI/Winner",  "UI/Spin",
        "UI/Gift",     "UI/Pause",   "UI/Shop",      "UI/GetSkin",  "UI/NewSkin", "UI/DailyBonus",
        "UI/Replay",   "UI/CoinFly", "UI/Notice",    "UI/Loading"};

    // Screen templates to build at creation. Empty for a manager made on demand (tools, tests of other
    // parts): it then keeps the screen state without screens.
    std::vector<std::string> screens;
    Ref<HomePanel> homePanel;
    Ref<PausePanel> pausePanel;
    Ref<GameplayPanel> gameplayPanel;
    Ref<GameOverPanel> gameOverPanel;
    Ref<WinnerPanel> winnerPanel;
    Ref<MapPanel> mapPanel;
    Ref<ShopPanel> shopPanel;
    // Screens of the skin popups, rewards and daily bonus: shown and hidden here once they exist; until
    // then their buttons elsewhere stay hidden.
    Ref<Object> getSkinPanel;
    Ref<Object> spinpanel;
    Ref<Object> giftPanel;
    Ref<Object> newSkinPanel;
    Ref<AddCoinAnimation> AnimCoin;  // the flying coins, shown with the amount of every coin grant
    Ref<Object> dailyBonusPopup;
    Ref<Animator> victoryAnim;  // the victory screen's star animation (the Animator on its root)
    Ref<Text> timeOfPlayer;     // the victory screen's "Your Time" label (an object named TIME_OF_PLAYER)
    int CoinIfWin1Star = 100;   // coins paid for a finish with 1 star
    int CoinIfWin2Star = 200;
    int CoinIfWin3Star = 300;
    float timeDelayWin = 2.0f;  // game seconds between the win and the victory screen
    std::string snapWin = "Victory";
    bool isWin = false;       // a map was finished; a crash no longer opens the game-over screen
    Ref<Object> eventSystem;  // the interface's input dispatcher; inactive blocks every touch

    static constexpr const char* TIME_OF_PLAYER = "TimeOfPlayer";
    static constexpr const char* EVENT_SYSTEM = "EventSystem";

    template <class F>
    static void Reflect(F& f) {
        f.Field("screens", &UIManager::screens);
        f.Field("homePanel", &UIManager::homePanel);
        f.Field("pausePanel", &UIManager::pausePanel);
        f.Field("gameplayPanel", &UIManager::gameplayPanel);
        f.Field("gameOverPanel", &UIManager::gameOverPanel);
        f.Field("winnerPanel", &UIManager::winnerPanel);
        f.Field("mapPanel", &UIManager::mapPanel);
        f.Field("shopPanel", &UIManager::shopPanel);
        f.Field("getSkinPanel", &UIManager::getSkinPanel);
        f.Field("spinpanel", &UIManager::spinpanel);
        f.Field("giftPanel", &UIManager::giftPanel);
        f.Field("newSkinPanel", &UIManager::newSkinPanel);
        f.Field("AnimCoin", &UIManager::AnimCoin);
        f.Field("dailyBonusPopup", &UIManager::dailyBonusPopup);
        f.Field("victoryAnim", &UIManager::victoryAnim);
        f.Field("timeOfPlayer", &UIManager::timeOfPlayer);
        f.Field("CoinIfWin1Star", &UIManager::CoinIfWin1Star);
        f.Field("CoinIfWin2Star", &UIManager::CoinIfWin2Star);
        f.Field("CoinIfWin3Star", &UIManager::CoinIfWin3Star);
        f.Field("timeDelayWin", &UIManager::timeDelayWin, "s");
        f.Field("snapWin", &UIManager::snapWin);
        f.Field("isWin", &UIManager::isWin);
        f.Field("eventSystem", &UIManager::eventSystem);
    }

    void OnCreated() override;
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
    void SetText1Star(int time);
    void SetText2Star(int time);
    void SetText3Star(int time);
    void ShowStar(int sao) { starWin_ = sao; }
    void AddCoinWithStar(int star);
    void AddX2CoinWithStar(int star);
    void OnClickX2CoinIfWin();

    // Coins a finish with `star` stars pays; 0 for anything but 1..3.
    int CoinForStars(int star) const;
    // Whether the lucky wheel and gift screens exist (their buttons show only then).
    bool HasSpinPanel() const { return static_cast<bool>(spinpanel); }
    bool HasGiftPanel() const { return static_cast<bool>(giftPanel); }
    // Whether the skin offer at the finish of a skin's map can be shown.
    bool HasGetSkinPanel() const { return static_cast<bool>(getSkinPanel); }
    bool HasShopPanel() const { return static_cast<bool>(shopPanel); }

    MainScreen mainScreen() const { return mainScreen_; }
    bool pauseShown() const;
    bool inputBlocked() const { return inputBlocked_; }
    int starWin() const { return starWin_; }
    int starX() const { return starX_; }
    const std::string& playerTimeText() const { return playerTimeText_; }
    // The star animation trigger of the last victory ("Get3Star" ... "Get0Star").
    const std::string& victoryTrigger() const { return victoryTrigger_; }
    // The screens' roots as built, in the order of `screens` (missing ones left out).
    const std::vector<Ref<Object>>& screenRoots() const { return screenRoots_; }

  private:
    Routine VictorySequence();
    void Show(MainScreen screen);
    void BuildScreens();
    void FindScreens();
    void HideShopButtonsWithoutShop();
    void ReportMissingWidgets(const Template& screen, Object& root);

    MainScreen mainScreen_ = MainScreen::None;
    bool pauseShown_ = false;
    bool inputBlocked_ = false;
    int starX_ = 0;
    int starWin_ = 0;
    std::string playerTimeText_;
    std::string victoryTrigger_;
    std::vector<Ref<Object>> screenRoots_;
};

}  // namespace qv
