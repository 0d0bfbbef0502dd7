// Every menu driven by keyboard or gamepad alone, in the whole game started from the real Home scene: the
// focus, what a key press presses, back, the pause key both ways, and the ride left alone by keys a menu
// took.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/input/input.h"
#include "engine/log.h"
#include "engine/object.h"
#include "engine/prefs/preference_store.h"
#include "engine/render/display.h"
#include "engine/ui/button.h"
#include "engine/ui/rect.h"
#include "engine/ui/ui_system.h"
#include "game/bike/moto_controller.h"
#include "game/bike/player_manager.h"
#include "game/core/gameplay_manager.h"
#include "game/core/rx_manager.h"
#include "game/core/ui_manager.h"
#include "game/home_game_fixture.h"
#include "game/screens/button_select_map_script.h"
#include "game/screens/game_over_panel.h"
#include "game/screens/rate_panel.h"
#include "game/screens/winner_panel.h"

namespace qv {
namespace {

using Main = UIManager::MainScreen;

class MenuKeysTest : public HomeGameFixture {
  protected:
    void Start(int highestMap = 3) {
        StartGame({.highestMap = highestMap});
        if (HasFatalFailure()) return;
        // The day's bonus was granted at the first home; its popup is put away to reach home's own keys.
        if (Object* daily = Screens().dailyBonusPopup.Get()) daily->SetActive(false);
    }

    UiSystem& Ui() { return game->ui(); }
    UIManager& Screens() { return game->screens(); }
    Button* Focus() { return Ui().focusedButton(); }
    // The map a map-selection button loads, 0 for any other button.
    int MapOf(Button* b) {
        auto* map = b ? b->object().GetComponent<ButtonSelectMapScript>() : nullptr;
        return map ? map->map : 0;
    }
    MotoController& Bike() {
        auto* rider = dynamic_cast<PlayerManager*>(game->gameplay().player.Get());
        EXPECT_NE(rider, nullptr);
        return *rider->motoControl;
    }
    bool Paused() { return Screens().pauseShown(); }
    // After a crash: the game-over panel comes in once the wipe-out has been seen, pops up and comes to
    // rest; its keys are then as they always were.
    void UntilGameOverIsUp() {
        Button* map = Screens().gameOverPanel->buttonMap.Get();
        auto box = [&] { return map->object().GetComponent<Rect>()->ScreenBox(); };
        // Its entrance hides the panel from the first frame after the crash.
        int frames = 0;
        UiBox last{};
        bool shown = false, resting = false;
        while (++frames < 4 * 40 && !resting) {
            game->Frames(1);
            const UiBox now = box();
            // Pressable on the frame before too: the focus has found it.
            resting = shown && Ui().CanPress(map) && now.x == last.x && now.y == last.y && now.w == last.w;
            shown = Ui().CanPress(map);
            last = now;
        }
        ASSERT_TRUE(resting) << "the game-over panel comes up";
        EXPECT_GE(frames, 20) << "after the wipe-out has been seen";
    }
    float TimeScale() { return game->engine().time().timeScale; }

    // The buttons Tab visits, once round from where the focus is.
    std::vector<Button*> TabRound() {
        std::vector<Button*> seen;
        for (int i = 0; i < 40; ++i) {
            game->Tap(Key::Tab);
            if (!seen.empty() && Focus() == seen.front()) break;
            seen.push_back(Focus());
        }
        return seen;
    }
    // Every button under `screen` that is shown and can be pressed, found without the interface system.
    static std::set<Button*> ShownButtons(Object& screen) {
        std::vector<Button*> all;
        screen.GetComponentsInChildren(all);
        std::set<Button*> shown;
        for (Button* b : all)
            if (b->isActiveAndEnabled() && b->IsInteractable()) shown.insert(b);
        return shown;
    }
    template <class T>
    static bool Under(Button* b, const Ref<T>& screen) {
        for (Object* o = b ? &b->object() : nullptr; o; o = o->parent())
            if (o == &screen->object()) return true;
        return false;
    }
};

TEST_F(MenuKeysTest, KeysAloneRideFromHomeThroughThePauseMenuAndBack) {
    Start(3);
    ASSERT_EQ(Screens().mainScreen(), Main::Home);
    EXPECT_FALSE(Ui().focusVisible()) << "no ring before the first key";

    game->Tap(Key::Enter);  // the focus starts on PLAY
    ASSERT_EQ(Screens().mainScreen(), Main::MapPanel);
    EXPECT_TRUE(Ui().focusVisible());
    game->Frames(1);
    EXPECT_EQ(Focus(), Screens().mapPanel->playButton.Get()) << "map selection starts on PLAY";

    // Up from PLAY reaches the open map above it in its column, left the one beside it.
    game->Tap(Key::Up);
    EXPECT_EQ(MapOf(Focus()), 3);
    game->Tap(Key::Left);
    EXPECT_EQ(MapOf(Focus()), 2);
    game->Tap(Key::Enter);
    game->UntilUncovered();
    ASSERT_EQ(Screens().mainScreen(), Main::Gameplay);
    ASSERT_EQ(game->gameplay().IsPlayingMap(), 2);
    EXPECT_FALSE(Ui().menuTakesKeys()) << "the ride HUD leaves the keys to the bike";
    ASSERT_TRUE(game->UntilRiding());

    // The arrows ride. Up held into the pause menu lets go of the gas there, and stays let go.
    game->input().KeyDown(Key::Up);
    game->Frames(1);
    EXPECT_TRUE(Bike().addSpeed());
    game->Tap(Key::Escape);
    ASSERT_TRUE(Paused()) << "Escape opens the pause menu";
    EXPECT_EQ(TimeScale(), 0.0f);
    game->Frames(1);
    EXPECT_FALSE(Bike().addSpeed());
    game->input().KeyUp(Key::Up);
    game->Frames(1);
    EXPECT_EQ(Focus(), Screens().pausePanel->tatPauseButton.Get()) << "the pause menu starts on resume";

    // In the menu the arrows move the focus and never touch the bike, even held.
    game->input().KeyDown(Key::Down);
    game->Frames(1);
    EXPECT_EQ(Focus(), Screens().pausePanel->replayButton.Get());
    EXPECT_FALSE(Bike().drag()) << "Down in the pause menu must not brake";
    game->input().KeyUp(Key::Down);
    game->input().KeyDown(Key::Left);
    game->Frames(1);
    EXPECT_EQ(Focus(), Screens().pausePanel->homeButton.Get());
    EXPECT_EQ(Bike().rotate(), 0) << "Left in the pause menu must not lean";
    game->input().KeyUp(Key::Left);
    game->Frames(1);
    game->Tap(Key::Up);
    EXPECT_EQ(Focus(), Screens().pausePanel->tatPauseButton.Get());
    game->Tap(Key::Space);
    EXPECT_FALSE(Paused()) << "Space pressed resume";
    EXPECT_EQ(TimeScale(), 1.0f);
    game->Frames(2);
    EXPECT_FALSE(Paused()) << "the key that closed the menu does not open it again";

    // The pause keys toggle: each opens the menu and closes it again.
    for (Key key : {Key::Escape, Key::P}) {
        SCOPED_TRACE(KeyName(key));
        game->Tap(key);
        EXPECT_TRUE(Paused());
        game->Frames(2);
        game->Tap(key);
        EXPECT_FALSE(Paused());
        EXPECT_EQ(TimeScale(), 1.0f);
        game->Frames(2);
        EXPECT_FALSE(Paused());
    }
    EXPECT_FALSE(Bike().addSpeed() || Bike().drag()) << "no menu key reached the bike";

    // Leaving the ride by keys: the pause menu's home.
    game->Tap(Key::Escape);
    game->Tap(Key::Down);
    game->Tap(Key::Left);
    game->Tap(Key::Enter);
    EXPECT_EQ(Screens().mainScreen(), Main::Home);
    EXPECT_EQ(game->gameplay().map(), nullptr);
}

TEST_F(MenuKeysTest, EscapeAndBackspaceLeaveTheMapSelectionForHome) {
    Start(3);
    for (Key back : {Key::Escape, Key::Backspace}) {
        SCOPED_TRACE(KeyName(back));
        Screens().ShowMapPanel();
        game->Frames(1);
        game->Tap(back);
        EXPECT_EQ(Screens().mainScreen(), Main::Home);
        game->Tap(back);
        EXPECT_EQ(Screens().mainScreen(), Main::Home) << "home has no back";
    }
}

TEST_F(MenuKeysTest, AGamepadAloneRidesAndPausesAndGoesBack) {
    Start(3);
    game->Tap(GamepadButton::A);
    ASSERT_EQ(Screens().mainScreen(), Main::MapPanel);
    game->Tap(GamepadButton::DpadUp);
    EXPECT_EQ(MapOf(Focus()), 3);
    game->Tap(GamepadButton::A);
    game->UntilUncovered();
    ASSERT_EQ(Screens().mainScreen(), Main::Gameplay);
    ASSERT_EQ(game->gameplay().IsPlayingMap(), 3);
    game->Frames(2);
    EXPECT_FALSE(Bike().addSpeed()) << "the A that pressed the map does not ride on";
    ASSERT_TRUE(game->UntilRiding());

    game->Tap(GamepadButton::Start);
    ASSERT_TRUE(Paused());
    game->Frames(1);
    // The stick moves the focus as the D-pad does, once per push.
    game->input().GamepadAxisChanged(HomeGame::GAMEPAD_ID, GamepadAxis::LeftY, 0.9f);
    game->Frames(1);
    game->input().GamepadAxisChanged(HomeGame::GAMEPAD_ID, GamepadAxis::LeftY, 0.0f);
    game->Frames(1);
    EXPECT_EQ(Focus(), Screens().pausePanel->replayButton.Get());
    game->Tap(GamepadButton::DpadUp);
    // Back is resume here; B is also the brake, held through the frames it takes to press.
    game->input().GamepadButtonChanged(HomeGame::GAMEPAD_ID, GamepadButton::B, true);
    game->Frames(2);
    EXPECT_FALSE(Bike().drag()) << "B in the pause menu must not brake";
    game->input().GamepadButtonChanged(HomeGame::GAMEPAD_ID, GamepadButton::B, false);
    game->Frames(1);
    EXPECT_FALSE(Paused());
    game->Tap(GamepadButton::Start);
    EXPECT_TRUE(Paused());
    game->Frames(2);
    game->Tap(GamepadButton::Start);
    EXPECT_FALSE(Paused()) << "Start closes the menu it opened";

    // Out to the map selection through game over, and back home from there.
    RxManager::playerDie.Publish(true);
    UntilGameOverIsUp();
    game->Tap(GamepadButton::B);
    EXPECT_EQ(Screens().mainScreen(), Main::MapPanel) << "back on game over is the map selection";
    game->Tap(GamepadButton::B);
    EXPECT_EQ(Screens().mainScreen(), Main::Home);
}

TEST_F(MenuKeysTest, OnlyButtonsAClickCouldReachTakeTheFocus) {
    Start(3);
    Object& home = Screens().homePanel->object();
    game->Tap(Key::Tab);  // shows the focus
    const std::vector<Button*> homeRound = TabRound();
    EXPECT_EQ(std::set<Button*>(homeRound.begin(), homeRound.end()), ShownButtons(home))
        << "Tab visits every shown button of home once, and no hidden one (spin, gift, get skin)";
    EXPECT_EQ(homeRound.size(), ShownButtons(home).size());

    Screens().ShowMapPanel();
    game->Frames(2);
    std::set<int> maps;
    for (Button* b : TabRound()) {
        EXPECT_TRUE(Under(b, Screens().mapPanel)) << b->object().name();
        if (MapOf(b)) maps.insert(MapOf(b));
    }
    EXPECT_EQ(maps, (std::set<int>{1, 2, 3})) << "locked maps take no focus";
    game->input().KeyDown(Key::LeftShift);
    game->Tap(Key::Tab);
    game->input().KeyUp(Key::LeftShift);
    EXPECT_EQ(Focus(), Screens().mapPanel->playButton.Get()) << "Shift+Tab goes back round";

    // The pause menu covers the ride HUD: no HUD button can take the focus or a press.
    game->Tap(Key::Enter);  // PLAY
    game->UntilUncovered();
    ASSERT_EQ(Screens().mainScreen(), Main::Gameplay);
    ASSERT_TRUE(game->UntilRiding());
    int pauseClicks = 0;
    auto counting = RxManager::clickPause.Subscribe([&] { ++pauseClicks; });
    game->Tap(Key::Escape);
    ASSERT_EQ(pauseClicks, 1);
    for (Button* b : TabRound()) EXPECT_TRUE(Under(b, Screens().pausePanel)) << b->object().name();
    // Enter presses only what has the focus, never the HUD's pause button under the menu.
    game->Tap(Key::Enter);
    EXPECT_EQ(pauseClicks, 1);
    counting.Dispose();

    // Under a loading screen nothing can be pressed.
    game->Tap(Key::Escape);
    Screens().ShowMapPanel();
    game->Frames(1);
    int loads = 0;
    auto loading = RxManager::loadingScreen.Subscribe([&] { ++loads; });
    game->Tap(Key::Up);
    game->Tap(Key::Enter);  // map 3, under the cover
    ASSERT_EQ(loads, 1);
    game->Tap(Key::Enter);
    game->Tap(Key::Enter);
    EXPECT_EQ(loads, 1) << "keys press nothing through the loading screen";
    loading.Dispose();
}

TEST_F(MenuKeysTest, VictoryWaitsForItsInputThenTheRatePromptTakesTheKeysAndGivesThemBack) {
    Start(15);  // the rate prompt is due after map 15
    game->Tap(Key::Enter);
    game->Tap(Key::Enter);
    game->UntilUncovered();
    ASSERT_EQ(game->gameplay().IsPlayingMap(), 15);

    RxManager::showStar.Publish(2);
    RxManager::playerWin.Publish(true);
    game->Seconds(Screens().timeDelayWin + 0.1);
    ASSERT_EQ(Screens().mainScreen(), Main::Victory);
    ASSERT_TRUE(Screens().inputBlocked());
    game->Tap(Key::Escape);
    game->Tap(Key::Enter);
    EXPECT_EQ(Screens().mainScreen(), Main::Victory) << "keys press nothing while input is held";
    game->Seconds(1.0);
    ASSERT_FALSE(Screens().inputBlocked());

    WinnerPanel& winner = *Screens().winnerPanel;
    RatePanel& rate = *winner.ratePanel->GetComponent<RatePanel>();
    ASSERT_TRUE(winner.ratePanel->activeInHierarchy());
    EXPECT_EQ(Focus(), rate.buttonRate.Get()) << "the popup takes the focus";
    for (Button* b : TabRound()) EXPECT_TRUE(Under(b, rate.refAs<RatePanel>())) << b->object().name();
    game->Tap(Key::Escape);
    EXPECT_TRUE(winner.ratePanel->activeInHierarchy()) << "maybe later shows only after 2 s";

    game->Seconds(2.0);
    game->Tap(Key::Escape);
    EXPECT_FALSE(winner.ratePanel->activeInHierarchy()) << "back is maybe later";
    game->Frames(1);
    EXPECT_EQ(Focus(), winner.buttonNext.Get()) << "the victory screen starts on NEXT";
    game->Tap(Key::Enter);
    game->UntilUncovered();
    EXPECT_EQ(game->gameplay().IsPlayingMap(), 16);
    EXPECT_EQ(Screens().mainScreen(), Main::Gameplay);
}

TEST_F(MenuKeysTest, GameOverStartsOnTheReviveOnOffer) {
    Start(3);
    game->Tap(Key::Enter);
    game->Tap(Key::Enter);
    game->UntilUncovered();
    ASSERT_TRUE(game->UntilRiding());
    GameOverPanel& over = *Screens().gameOverPanel;

    RxManager::playerDie.Publish(true);
    UntilGameOverIsUp();
    EXPECT_EQ(Focus(), over.buttonRevive.Get()) << "the first crash offers the free revive";
    game->Tap(Key::Enter);
    EXPECT_EQ(Screens().mainScreen(), Main::Gameplay) << "revived";

    RxManager::playerDie.Publish(true);
    UntilGameOverIsUp();
    EXPECT_EQ(Focus(), over.buttonReviveVideo.Get()) << "then the video revive, the free one being hidden";
}

// The ring must read on every screen's own colours: a pixel of its band turns white when keys take over.
TEST_F(MenuKeysTest, TheFocusRingShowsOnEveryMenu) {
    game = std::make_unique<HomeGame>(HomeGameOptions{.highestMap = 3, .width = 1280, .height = 720});
    std::string error;
    ASSERT_TRUE(game->Start(error)) << error;
    if (Object* daily = Screens().dailyBonusPopup.Get()) daily->SetActive(false);
    float mouseX = 1.0f;
    auto look = [&](const std::string& screen) {
        SCOPED_TRACE(screen);
        game->SetDrawing(true);
        game->input().MouseMove({mouseX++, 1.0f});  // the mouse hides the ring
        game->Frames(1);
        ASSERT_FALSE(Ui().focusVisible());
        ASSERT_NE(Focus(), nullptr);
        const UiBox box = Focus()->object().GetComponent<Rect>()->ScreenBox();
        // Above the middle of the button, in the ring's white band (6 to 14 reference pixels out).
        const int x = static_cast<int>(box.center().x);
        const int y = static_cast<int>(box.y - 10.0f * 720.0f / 1080.0f);
        const Color without = game->Pixel(x, y);
        game->Tap(Key::Down);  // the first key only shows where the focus is
        ASSERT_TRUE(Ui().focusVisible());
        const Color with = game->Pixel(x, y);
        EXPECT_GT(std::min({with.r, with.g, with.b}), 0.9f) << "the band is white";
        EXPECT_GT(
            std::fabs(with.r - without.r) + std::fabs(with.g - without.g) + std::fabs(with.b - without.b),
            0.3f)
            << "the ring's band looks as it did without the ring";
        if (const char* dir = std::getenv("QV_SCREENSHOT_DIR")) {
            EXPECT_TRUE(game->Screenshot(std::string(dir) + "/focus_" + screen + ".png", error)) << error;
        }
        game->SetDrawing(false);
    };
    look("home");
    game->Tap(Key::Enter);
    look("map_select");
    game->Tap(Key::Up);
    look("map_button");
    game->Tap(Key::Enter);
    game->UntilUncovered();
    ASSERT_TRUE(game->UntilRiding());
    game->Tap(Key::Escape);
    look("pause");
    game->Tap(Key::Escape);
    RxManager::playerDie.Publish(true);
    UntilGameOverIsUp();
    look("game_over");
    game->Tap(Key::Enter);  // revive
    RxManager::showStar.Publish(3);
    RxManager::playerWin.Publish(true);
    game->Seconds(Screens().timeDelayWin + 2.0);
    look("victory");
}

}  // namespace
}  // namespace qv
