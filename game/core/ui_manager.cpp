/*
 * Builds the game's screens from templates under one manager object, finds their panels by
 * component type, and then switches between them as events arrive on the RxManager channels.
 * Creation resolves the panels; start-up subscribes the handlers and hides the play screens. A
 * main screen opens through Show, which hides the others and records the choice in mainScreen_,
 * while pause, the daily bonus, the skin popups and the coin animation lie over it without
 * changing that record. A win runs as a timed routine that reads mainScreen_ after its delay to
 * decide whether the victory screen may still open. Most panel references are tested before use,
 * so a screen that failed to load costs only its own function.
 */
#include "game/core/ui_manager.h"

#include <cstdio>
#include <set>

#include "engine/audio/audio_system.h"
#include "engine/component_registry.h"
#include "engine/data/resources.h"
#include "engine/data/template.h"
#include "engine/log.h"
#include "engine/object.h"
#include "engine/scene.h"
#include "engine/ui/input_dispatcher.h"
#include "engine/ui/text.h"
#include "game/core/gameplay_manager.h"
#include "game/core/rx_manager.h"
#include "game/rewards/daily_bonus_reward.h"
#include "game/rewards/data_future.h"
#include "game/rewards/gift_panel.h"
#include "game/rewards/spin_panel.h"
#include "game/screens/game_over_panel.h"
#include "game/screens/gameplay_panel.h"
#include "game/screens/home_panel.h"
#include "game/screens/map_panel.h"
#include "game/screens/mini_panel_manager.h"
#include "game/screens/pause_panel.h"
#include "game/screens/winner_panel.h"
#include "game/services/analytics_manager.h"
#include "game/skins/button_shop_script.h"
#include "game/skins/get_skin_panel.h"
#include "game/skins/new_skin_panel.h"

namespace qv {
namespace {

// Accepts null, so callers can pass a panel that never loaded. An object already in the wanted
// state is not touched, which lets callers repeat a request without setting the object's state
// again; SetTextCoinForAnim depends on this.
void SetActive(Object* object, bool active) {
    if (object && object->activeSelf() != active) object->SetActive(active);
}
// Turns a component reference into its object, or null when the reference is empty or its target
// is gone, ready to be handed to SetActive.
template <class T>
Object* ObjectOf(const Ref<T>& component) {
    T* c = component.Get();
    return c ? &c->object() : nullptr;
}

// The screens' own components, whose widget references must all be set by their templates.
const std::set<std::string>& ScreenTypes() {
    // Matched as exact text against typeName() in ReportMissingWidgets. A component whose name is
    // not in the set is skipped there, so its unset references go unreported. Built once, on the
    // first call.
    static const std::set<std::string> types = {"GameplayPanel",
                                                "CountdownScript",
                                                "TutorialControl",
                                                "NoticeBoard",
                                                "WinnerPanel",
                                                "GameOverPanel",
                                                "PausePanel",
                                                "HomePanel",
                                                "MapPanel",
                                                "PaggSelectLevel",
                                                "DotManager",
                                                "DotSelectPagg",
                                                "MiniPanelManager",
                                                "ShopPanel",
                                                "ShopOwnedSkins",
                                                "ShopPremium",
                                                "ShopRescueSkin",
                                                "ShopCoinSkin",
                                                "ButtonSkin",
                                                "ButtonShopScript",
                                                "ButtonFreeCoin",
                                                "ButtonVideoCoin",
                                                "VideoRewardCoin",
                                                "RatePanel",
                                                "ButtonSelectMapScript",
                                                "RewardReelScreen",
                                                "GetSkinPanel",
                                                "NewSkinPanel",
                                                "DailyBonusReward",
                                                "AddCoinAnimation",
                                                "SpinPanel",
                                                "DataFuture",
                                                "WheelOfFuture",
                                                "DataChild",
                                                "PopupReward",
                                                "GiftPanel",
                                                "Gift",
                                                "NotiGift",
                                                "RideIntro",
                                                "RideTutorial",
                                                "StarTargetLabel",
                                                "HudLayout",
                                                "GhostToggle",
                                                "ReplayDirector",
                                                "WatchReplayButton",
                                                "BestRunButton"};
    return types;
}

// Writes a set reference as a placeholder id and an unset one as null, so that a field table's JSON shows
// which widgets a layout left out.
struct SetOrNot : WriteContext {
    std::string IdOf(const Object* object) override { return object ? "set" : ""; }
    std::string IdOf(const Component* component) override { return component ? "set" : ""; }
};

}  // namespace

// --- the screens ---------------------------------------------------------------------------------------

void UIManager::OnCreated() {
    // The order matters: building fills screenRoots_, the search reads those roots, and the button
    // pass needs to know whether the search found a shop.
    BuildScreens();
    FindScreens();
    HideShopButtonsWithoutShop();
}

void UIManager::HideShopButtonsWithoutShop() {
    if (shopPanel) return;
    // A shop that did not load was reported with its file; its buttons elsewhere would open nothing.
    for (auto& root : screenRoots_)
        if (Object* r = root.Get()) {
            std::vector<ButtonShopScript*> buttons;
            r->GetComponentsInChildren(buttons, true);
            for (ButtonShopScript* b : buttons) SetActive(&b->object(), false);
        }
}

// Loads each path in `screens` and keeps the root of every screen that could be instantiated. A
// failed entry is logged and passed over, so screenRoots_ can be shorter than `screens` and its
// indexes need not match. The log gives the position counted from zero: a failure of the third
// entry reads "screens/2".
void UIManager::BuildScreens() {
    auto& resources = Resources::Of(engine());
    for (size_t i = 0; i < screens.size(); ++i) {
        const std::string& path = screens[i];
        DataError error;
        auto screen = resources.Load(path, &error);
        if (!screen) {
            // The loader has said what is wrong in the screen's file; this says where it was asked for. The
            // other screens still work.
            const std::string& scene = resources.sceneFileBeingBuilt();
            Log::Error((scene.empty() ? std::string("UIManager") : scene + ": UIManager") + " on '" +
                       object().name() + "', screens/" + std::to_string(i) + ": the screen '" + path +
                       "' is left out (" + error.problem + ")");
            continue;
        }
        Object* root = screen->Instantiate(scene());
        if (!root) continue;
        // Checked before FindScreens runs, so the report covers what the template itself set.
        ReportMissingWidgets(*screen, *root);
        screenRoots_.push_back(root->ref());
    }
}

// Walks the components of a new screen, and for those named in ScreenTypes writes each object or
// component reference through SetOrNot. A field that comes out as JSON null had no target and is
// logged with the file, object and key. It only reports: the screen is kept and used as it is.
void UIManager::ReportMissingWidgets(const Template& screen, Object& root) {
    std::vector<Component*> parts;
    root.GetComponentsInChildren(parts, true);
    SetOrNot write;
    for (Component* part : parts) {
        if (!ScreenTypes().count(part->typeName())) continue;
        const ComponentType* type = ComponentRegistry::Global().Find(part->typeName());
        if (!type) continue;
        for (const FieldInfo& field : type->fields->fields()) {
            // Only references can lack a widget; numbers, texts and other fields are passed over.
            if (field.typeName != "object reference" && field.typeName != "component reference") continue;
            if (!field.write(part, write).is_null()) continue;
            Log::Error(screen.file() + ": " + part->typeName() + " on '" + part->object().name() +
                       "': field '" + field.key + "' names no widget; that part of the screen does nothing");
        }
    }
}

// Fills the references that are still empty. One that is already set is left alone, and otherwise
// the first match in the order of screenRoots_ wins, so the order of `screens` decides between two
// screens holding the same component.
void UIManager::FindScreens() {
    auto find = [this]<class T>(Ref<T>& field) {
        if (field) return;
        for (auto& root : screenRoots_)
            if (Object* r = root.Get())
                if (T* found = r->GetComponentInChildren<T>(true)) {
                    field = found->template refAs<T>();
                    return;
                }
    };
    find(homePanel);
    find(pausePanel);
    find(gameplayPanel);
    find(gameOverPanel);
    find(winnerPanel);
    find(mapPanel);
    find(AnimCoin);
    find(shopPanel);
    // The popups are held by their objects; each is found by its component.
    auto findObject = [this]<class T>(Ref<Object>& field, T*) {
        if (field) return;
        for (auto& root : screenRoots_)
            if (Object* r = root.Get())
                if (T* found = r->GetComponentInChildren<T>(true)) {
                    field = found->object().ref();
                    return;
                }
    };
    // The null pointers only tell the lambda which component type to look for; they are never
    // dereferenced.
    findObject(getSkinPanel, static_cast<GetSkinPanel*>(nullptr));
    findObject(newSkinPanel, static_cast<NewSkinPanel*>(nullptr));
    findObject(dailyBonusPopup, static_cast<DailyBonusReward*>(nullptr));
    findObject(spinpanel, static_cast<SpinPanel*>(nullptr));
    findObject(giftPanel, static_cast<GiftPanel*>(nullptr));
    // These two belong to the victory screen, so they are looked up only once winnerPanel is
    // known. The animator must sit on the panel's own object, not on a child.
    if (WinnerPanel* winner = winnerPanel.Get()) {
        if (!victoryAnim)
            if (Animator* stars = winner->object().GetComponent<Animator>())
                victoryAnim = stars->refAs<Animator>();
        if (!timeOfPlayer)
            if (Object* label = winner->object().FindChild(TIME_OF_PLAYER)) {
                std::vector<Text*> texts;
                label->GetComponentsInChildren(texts, true);
                if (!texts.empty()) timeOfPlayer = texts.front()->refAs<Text>();
            }
        if (!timeOfPlayer) {
            // Searched deeper than one level: the label sits inside the screen's panel.
            std::vector<Text*> texts;
            winner->object().GetComponentsInChildren(texts, true);
            // The loop does not stop at a match, so with several labels of this name the last one
            // is taken.
            for (Text* t : texts)
                if (t->object().name() == TIME_OF_PLAYER) timeOfPlayer = t->refAs<Text>();
        }
    }
    // Uses the scene's own dispatcher if there is one; otherwise creates one on a new object below
    // this manager. The reference is to the whole object, because ActiveEventSystem blocks input
    // by switching that object off.
    if (!eventSystem) {
        InputDispatcher* dispatcher = scene().FindComponent<InputDispatcher>(true);
        if (!dispatcher) {
            Object* holder = scene().CreateObject(EVENT_SYSTEM, &object());
            dispatcher = holder->AddComponent<InputDispatcher>();
        }
        eventSystem = dispatcher->object().ref();
    }
}

void UIManager::OnStarted() {
    // These handlers capture a bare `this`, so each handle is tied to this object with AddTo; a
    // handler that outlived the manager would call into a destroyed one.
    RxManager::playerDie.Subscribe([this] { ShowGameOver(); }).AddTo(object());
    RxManager::playerWin.Subscribe([this] { ShowVictory(); }).AddTo(object());
    RxManager::clickSecectMap.Subscribe([this] { ShowMapPanel(); }).AddTo(object());
    RxManager::clickPause.Subscribe([this] { ShowPausePanel(); }).AddTo(object());
    RxManager::clickShopButton.Subscribe([this] { ShowShopPanel(0); }).AddTo(object());

    // Switched off directly rather than through DeactiveUI, so mainScreen_ and the remaining
    // panels keep the state they have at this point.
    SetActive(ObjectOf(homePanel), false);
    SetActive(ObjectOf(pausePanel), false);
    SetActive(ObjectOf(gameplayPanel), false);
    pauseShown_ = false;

    RxManager::timeGet1Star.Subscribe([this](int t) { SetText1Star(t); }).AddTo(object());
    RxManager::timeGet2Star.Subscribe([this](int t) { SetText2Star(t); }).AddTo(object());
    RxManager::timeGet3Star.Subscribe([this](int t) { SetText3Star(t); }).AddTo(object());
    // Kept for VictorySequence, which reads it only after its delay, so a star count published
    // during the delay still counts.
    RxManager::showStar.Subscribe([this](int stars) { starWin_ = stars; }).AddTo(object());
    RxManager::showBestTimeAtMap.Subscribe([this](int map) { ShowBestTime(map); }).AddTo(object());
    // The same count kept apart for the doubled reward, which is paid later, when the video's
    // callback runs.
    RxManager::showStar.Subscribe([this](int stars) { starX_ = stars; }).AddTo(object());
    RxManager::checkStar.Subscribe([this](float time) { ShowPlayerTime(time); }).AddTo(object());

    // For the rest of the run: the popups outlive any screen change.
    Ref<UIManager> self = refAs<UIManager>();
    // Not tied to the object as the handlers above are, so it holds a reference and tests it on
    // each delivery instead of trusting `this`.
    RxManager::NewSkinPanel.Subscribe([self](int id) {
        if (self) self->ActiveNewSkinPanel(true, id);
    });
    RxManager::addCoin.Subscribe([self](int coin) {
        if (self) self->SetTextCoinForAnim(coin);
    });

    // A lucky-wheel spin the last run was left in the middle of pays now.
    if (spinpanel) DataFuture::PayPending(engine());
}

// --- main screens --------------------------------------------------------------------------------------

void UIManager::Show(MainScreen screen) {
    // Hiding comes first because DeactiveUI may reset mainScreen_ to None; the new value has to be
    // written after it. Show does not activate anything: each caller switches on its own panel
    // next. A panel that was already open is therefore switched off and on again, except the shop,
    // which stays active and only changes its tab.
    DeactiveUI();
    // One screen at a time: the shop, which hiding all leaves as it is, goes when another screen opens.
    if (screen != MainScreen::Shop) SetActive(ObjectOf(shopPanel), false);
    mainScreen_ = screen;
}

void UIManager::DeactiveUI() {
    // The shop, the skin offer, the popups and the coin animation are left as they are.
    for (Object* o :
         {ObjectOf(gameplayPanel), ObjectOf(homePanel), ObjectOf(pausePanel), ObjectOf(gameOverPanel),
          ObjectOf(winnerPanel), ObjectOf(mapPanel), spinpanel.Get(), giftPanel.Get()})
        SetActive(o, false);
    // The shop is still visible after this call, so the record must go on saying Shop.
    // VictorySequence relies on that to tell an open shop from an empty view.
    if (mainScreen_ != MainScreen::Shop) mainScreen_ = MainScreen::None;
    pauseShown_ = false;
}

void UIManager::ShowHome() {
    Show(MainScreen::Home);
    SetActive(ObjectOf(homePanel), true);
}

void UIManager::ShowMapPanel() {
    Show(MainScreen::MapPanel);
    SetActive(ObjectOf(mapPanel), true);
}

void UIManager::ShowGameplay() {
    // A new round lifts the block that a win puts on ShowGameOver. This has to happen when play
    // starts, or the next death would be ignored.
    isWin = false;
    Show(MainScreen::Gameplay);
    SetActive(ObjectOf(gameplayPanel), true);
}

void UIManager::ShowShopPanel(int indexTab) {
    // Without a shop the screen in view stays: hiding it first would leave the player a blank screen.
    ShopPanel* shop = shopPanel.Get();
    // Returning before Show also leaves mainScreen_ as it was. The spin and gift panels below are
    // guarded in the same way.
    if (!shop) return;
    Show(MainScreen::Shop);
    SetActive(&shop->object(), true);
    shop->ShowTab(indexTab);
}

void UIManager::ShowSpinPanel() {
    if (!spinpanel) return;
    Show(MainScreen::Spin);
    SetActive(spinpanel.Get(), true);
}

void UIManager::ShowGiftPanel() {
    if (!giftPanel) return;
    Show(MainScreen::Gift);
    SetActive(giftPanel.Get(), true);
}

// Pause lies over the current screen, so this does not go through Show, and mainScreen_ still
// names the screen beneath.
void UIManager::ShowPausePanel() {
    pauseShown_ = true;
    SetActive(ObjectOf(pausePanel), true);
}

bool UIManager::pauseShown() const {
    // The panel's own state decides, since it may be switched off without passing through this
    // class. The flag answers only when there is no pause panel.
    if (Object* pause = ObjectOf(pausePanel)) return pause->activeSelf();
    return pauseShown_;
}

void UIManager::ShowDailyBonus() {
    // Neither DeactiveUI nor Show hides this popup again, so it stays up across a change of main
    // screen.
    SetActive(dailyBonusPopup.Get(), true);
}

void UIManager::ShowGameOver() {
    Object* gameOver = ObjectOf(gameOverPanel);
    // Read before Show, which would hide the panel and lose the answer. It keeps a repeated
    // playerDie from logging the same loss twice; without a panel, mainScreen_ serves instead.
    const bool shown = gameOver ? gameOver->activeSelf() : mainScreen_ == MainScreen::GameOver;
    // A death that arrives after the win, for example during the victory delay, must not replace
    // the victory.
    if (isWin || shown) return;
    GameplayManager* gameplay = GameplayManager::Instance();
    if (AnalyticsManager* analytics = AnalyticsManager::Instance(); analytics && gameplay)
        analytics->LogLevelLose(gameplay->Map(), gameplay->GetCheckPointIndex());
    Show(MainScreen::GameOver);
    SetActive(gameOver, true);
}

void UIManager::ShowVictory() {
    // Set before the delayed sequence starts, so that ShowGameOver refuses from this moment on.
    isWin = true;
    if (AudioSystem* audio = AudioSystem::Of(engine()))
        if (audio->mixer().FindSnapshot(snapWin)) audio->mixer().TransitionTo(snapWin, 0.5f);
    // Called instead of Show so that mainScreen_ becomes None, unless the shop is open. The
    // sequence takes any other value after its delay as a sign that another screen is in view.
    DeactiveUI();
    StartRoutine(VictorySequence());
}

Routine UIManager::VictorySequence() {
    co_await WaitSeconds{timeDelayWin};
    // The map goes whichever branch follows, so a player who has moved to another screen does not
    // keep the finished map.
    if (GameplayManager* gameplay = GameplayManager::Instance()) gameplay->DestroyMap();
    if (mainScreen_ != MainScreen::None) {
        // The player went from the skin offer to the shop (and maybe on from it): the win pays its coins,
        // and the screen in view stays the one screen in view. No victory screen opens behind or over it.
        if (GameplayManager* gameplay = GameplayManager::Instance())
            gameplay->AddCoin(CoinForStars(starWin_));
        co_return;
    }
    // Input stays off while the stars play and returns at the end of the routine; the two calls
    // must stay paired on every path from here.
    ActiveEventSystem(false);
    mainScreen_ = MainScreen::Victory;
    SetActive(ObjectOf(winnerPanel), true);
    AddCoinWithStar(starWin_);
    // The wait follows the number of stars: three block input for 1.5 s, two for 1.0 s, one for
    // 0.5 s. Any other count plays "Get0Star" and keeps this 0.3 s.
    float wait = 0.3f;
    switch (starWin_) {
        case 3:
            victoryTrigger_ = "Get3Star", wait = 1.5f;
            break;
        case 2:
            victoryTrigger_ = "Get2Star", wait = 1.0f;
            break;
        case 1:
            victoryTrigger_ = "Get1Star", wait = 0.5f;
            break;
        default:
            victoryTrigger_ = "Get0Star";
            break;
    }
    if (Animator* stars = victoryAnim.Get()) stars->SetTrigger(victoryTrigger_);
    co_await WaitSeconds{wait};
    ActiveEventSystem(true);
}

// --- overlays ------------------------------------------------------------------------------------------

void UIManager::ActiveGetSkinPanel(std::optional<Skin> skin) {
    SetActive(ObjectOf(gameplayPanel), false);
    // With the gameplay panel hidden no main screen is in view, and None lets a running
    // VictorySequence open the victory screen. Any other value is kept, because that screen is
    // still showing.
    if (mainScreen_ == MainScreen::Gameplay) mainScreen_ = MainScreen::None;
    Object* offer = getSkinPanel.Get();
    if (!offer) return;
    // The skin is handed over before activation, so the panel already has it when it appears.
    // Without a skin the panel is shown as it stands.
    if (GetSkinPanel* panel = offer->GetComponent<GetSkinPanel>(); panel && skin) panel->SetUnlockSkin(*skin);
    SetActive(offer, true);
}

void UIManager::ActiveNewSkinPanel(bool active, int idSkin) {
    Object* popup = newSkinPanel.Get();
    SetActive(popup, active);
    // The id is passed on when the popup is being hidden too, so callers need to give a meaningful
    // one in both cases.
    if (NewSkinPanel* panel = popup ? popup->GetComponent<NewSkinPanel>() : nullptr) panel->SetSkin(idSkin);
}

void UIManager::SetTextCoinForAnim(int coin) {
    AddCoinAnimation* coins = AnimCoin.Get();
    if (!coins) return;
    coins->SetTextCoin(coin);
    // A flight under way is not started again: it only takes the new amount.
    SetActive(&coins->object(), true);
}

void UIManager::ActiveEventSystem(bool active) {
    // Recorded even when there is no dispatcher object to switch.
    inputBlocked_ = !active;
    SetActive(eventSystem.Get(), active);
}

void UIManager::ShowPlayerTime(float time) {
    char buffer[64];
    // A time of 12.5 gives "Your Time: 12.50 sec.". The buffer has room for the largest finite
    // float, whose 39 whole digits make a text of 58 characters.
    std::snprintf(buffer, sizeof buffer, "Your Time: %.2f sec.", static_cast<double>(time));
    playerTimeText_ = buffer;
    // The text is also kept in playerTimeText_, so it exists even when the victory screen has no
    // such label.
    if (Text* label = timeOfPlayer.Get()) label->text = playerTimeText_;
}

// Only reveals the best-time widget; the map number from the channel is not used and no text is
// set here.
void UIManager::ShowBestTime(int) {
    if (WinnerPanel* winner = winnerPanel.Get()) SetActive(winner->bestTime.Get(), true);
}

void UIManager::SetText1Star(int time) {
    if (WinnerPanel* winner = winnerPanel.Get()) winner->SetText1Star(time);
}
void UIManager::SetText2Star(int time) {
    if (WinnerPanel* winner = winnerPanel.Get()) winner->SetText2Star(time);
}
void UIManager::SetText3Star(int time) {
    if (WinnerPanel* winner = winnerPanel.Get()) winner->SetText3Star(time);
}

// --- coins ---------------------------------------------------------------------------------------------

int UIManager::CoinForStars(int star) const {
    switch (star) {
        case 1:
            return CoinIfWin1Star;
        case 2:
            return CoinIfWin2Star;
        case 3:
            return CoinIfWin3Star;
        default:
            return 0;
    }
}

void UIManager::AddCoinWithStar(int star) {
    // Returns early so that the victory screen does not announce a gain of zero coins.
    if (star < 1 || star > 3) return;
    const int coins = CoinForStars(star);
    if (GameplayManager* gameplay = GameplayManager::Instance()) gameplay->AddCoin(coins);
    if (WinnerPanel* winner = winnerPanel.Get()) winner->ShowAddCoin(coins);
}

// Pays the plain amount once more, because AddCoinWithStar has already paid it at the victory. If
// two stars were worth 50, the first call adds 50, this one adds another 50, and the panel is
// given 50 and 100 to show.
void UIManager::AddX2CoinWithStar(int star) {
    if (star < 1 || star > 3) return;
    const int coins = CoinForStars(star);
    if (GameplayManager* gameplay = GameplayManager::Instance()) gameplay->AddCoin(coins);
    if (WinnerPanel* winner = winnerPanel.Get()) winner->ShowAddX2Coin(coins, 2 * coins);
}

void UIManager::OnClickX2CoinIfWin() {
    GameplayManager* gameplay = GameplayManager::Instance();
    if (!gameplay) return;
    // The callback may run long after the click, so it holds a reference and does nothing if the
    // manager is gone by then.
    Ref<UIManager> self = refAs<UIManager>();
    gameplay->ShowVideoReward(
        [self] {
            if (!self) return;
            self->AddX2CoinWithStar(self->starX_);
            if (WinnerPanel* winner = self->winnerPanel.Get()) {
                // Hidden in the callback, not on the click, so the buttons stay until the reward
                // is paid; after that the doubling cannot be claimed again from this button.
                SetActive(ObjectOf(winner->buttonX2Coin), false);
                SetActive(ObjectOf(winner->buttonTapToPlay), false);
            }
        },
        GameplayManager::RewardFor::X2Coin);
}

}  // namespace qv
