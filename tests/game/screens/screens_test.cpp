// The screens in a headless game: the ride timer, driving through the HUD, the victory sequence, game over
// and its revives, pause, map pages, the rate prompt and a broken screen template.
#include <gtest/gtest.h>

#include <cstdlib>

#include "engine/anim/animator.h"
#include "engine/ui/image.h"
#include "game/bike/moto_controller.h"
#include "game/bike/player_manager.h"
#include "game/core/pref_keys.h"
#include "game/screens/button_select_map_script.h"
#include "game/screens/home_panel.h"
#include "game/screens/rate_panel.h"
#include "game/screens/screen_util.h"
#include "game/screens/screens_fixture.h"

namespace qv {
namespace {

// Prefs and template files set before StartScreens are what the screens are built from. Prefs
// changed after it only reach code that reads them later.
class ScreensTest : public ScreensFixture {
  protected:
    // The game-over screen's entrance: the crash alone for a second, then the panel.
    static constexpr float ENTRANCE_SECONDS = 1.3f;
    // Dereferences the screen manager and its HUD, so it may only be called after StartScreens has
    // built them.
    GameplayPanel& Hud() { return *screens->gameplayPanel; }
    std::string TimeText() { return Hud().textTime->text; }
    std::vector<std::string> notices;
    // Call after StartScreens, because the subscription is tied to the world object created there.
    // Notices published before this call are not recorded.
    void ListenNotices() {
        RxManager::ActionNotice.Subscribe([this](const std::string& t) { notices.push_back(t); })
            .AddTo(*world);
    }
};

// Drives the HUD's clock by the ride's signals alone, in the order of a real ride: first input,
// flips, crash, finish, reset. No bike has to move for it.
TEST_F(ScreensTest, RideTimerStartsPausesStopsAndTakesFlipsOff) {
    StartScreens();  // a new player goes straight into map 1
    ASSERT_EQ(gameplay->IsPlayingMap(), 1);
    ASSERT_TRUE(Shown(screens->gameplayPanel));
    PastTheIntro();
    Run(1.0f);
    EXPECT_EQ(TimeText(), "0.00") << "the timer waits for the first driving input";

    RxManager::startMove.Publish(true);
    Run(2.0f);
    EXPECT_NEAR(Hud().timeStart(), 2.0f, 0.03f);
    // No frame runs between the flip signals and their checks, so the clock cannot advance and the
    // change seen is the bonus alone: 2.0 s less one second is 1.0 s.
    RxManager::flip.Publish(2);
    EXPECT_NEAR(Hud().timeStart(), 1.0f, 0.03f) << "a double flip takes a second off";
    RxManager::flip.Publish(5);
    EXPECT_NEAR(Hud().timeStart(), 1.0f, 0.03f) << "five flips earn nothing";
    // Labels are indexed from zero, so n flips use child n - 1: five flips light child 4, and
    // child 1, lit by the double flip before, must be off again.
    auto* labels = Hud().flipAnimator->children().front().get();
    EXPECT_TRUE(labels->children()[4]->activeSelf()) << "the fifth label shows for five flips";
    EXPECT_FALSE(labels->children()[1]->activeSelf());

    RxManager::pauseTime.Publish(true);
    const float atCrash = Hud().timeStart();
    Run(1.0f);
    EXPECT_FLOAT_EQ(Hud().timeStart(), atCrash) << "a crash stops the clock";

    std::vector<float> published;
    RxManager::checkStar.Subscribe([&](float t) { published.push_back(t); }).AddTo(*world);
    RxManager::startMove.Publish(true);
    Run(0.5f);
    // The finish is published with no frame before the checks, so the time sent out can be
    // compared exactly with the one the HUD holds.
    RxManager::stopTime.Publish(true);
    // An assertion that ends the test, since the lines below read the first entry. It also fails
    // if the finish is announced more than once.
    ASSERT_EQ(published.size(), 1u);
    EXPECT_FLOAT_EQ(published[0], Hud().timeStart());
    EXPECT_EQ(screens->playerTimeText(), "Your Time: " + screen::FormatF2(published[0]) + " sec.");
    Run(0.5f);
    EXPECT_FLOAT_EQ(Hud().timeStart(), published[0]) << "the finish stops the clock";

    RxManager::resetTime.Publish(true);
    EXPECT_EQ(TimeText(), "0.00");
}

// Checks that touch and keys end in the same controller state: addSpeed for gas, drag for the
// brake, and rotate, which is -1 leaning forward, 1 leaning back and 0 for neither.
TEST_F(ScreensTest, TwoFingersDriveThroughTheHudButtonsAndKeysReachTheSameOperations) {
    // A rider whose controller has no bike to move: only its controls are looked at.
    Write("Moto/moto 0", R"({"version": 1, "name": "moto 0", "components": [
        {"type": "PlayerManager", "motoControl": "moto"}],
        "children": [{"name": "Frame", "components": [{"type": "MotoController", "id": "moto", "enabled": false}]}]})");
    // The rider template has to be written before this call, because a new player's first map and
    // its rider are loaded inside it.
    StartScreens();
    auto* rider = dynamic_cast<PlayerManager*>(gameplay->player.Get());
    ASSERT_NE(rider, nullptr);
    MotoController& moto = *rider->motoControl;
    // The HUD's entries are found by position: 1 leans forward and 3 is the gas. Reordering them
    // in the HUD breaks this test.
    auto buttonOf = [&](int i) { return Hud().button[i]->object().GetComponent<Button>(); };
    Button* leanForward = buttonOf(1);
    Button* gas = buttonOf(3);

    // Pointers 1 and 2 are two separate fingers, and each must keep its own button held. Touch
    // acts on the controller at once, so no frame is run before the checks.
    ui->OnPointerDown(1, Center(gas));
    ui->OnPointerDown(2, Center(leanForward));
    EXPECT_TRUE(moto.addSpeed()) << "both fingers hold";
    EXPECT_EQ(moto.rotate(), -1);
    ui->OnPointerUp(2, Center(leanForward));
    EXPECT_EQ(moto.rotate(), 0);
    EXPECT_TRUE(moto.addSpeed()) << "the other finger still holds the gas";
    ui->OnPointerUp(1, Center(gas));
    EXPECT_FALSE(moto.addSpeed());

    // Unlike the pointer events above, actions are followed by a frame before each check, which
    // gives the game its chance to read them.
    input->PressAction(Input::ACTION_BRAKE);
    input->PressAction(Input::ACTION_LEAN_BACK);
    engine->RunFrames(1);
    EXPECT_TRUE(moto.drag());
    EXPECT_EQ(moto.rotate(), 1);
    input->ReleaseAction(Input::ACTION_BRAKE);
    input->ReleaseAction(Input::ACTION_LEAN_BACK);
    engine->RunFrames(1);
    EXPECT_FALSE(moto.drag());
    EXPECT_EQ(moto.rotate(), 0);

    // Changing the lean's side within one frame leans the new way, and letting go of one of two held
    // leans falls back to the other.
    input->PressAction(Input::ACTION_LEAN_BACK);
    engine->RunFrames(1);
    // Release and press fall in the same frame on purpose. If the release were applied last and
    // simply cleared the lean, rotate would end at 0 instead of -1.
    input->ReleaseAction(Input::ACTION_LEAN_BACK);
    input->PressAction(Input::ACTION_LEAN_FORWARD);
    engine->RunFrames(1);
    EXPECT_EQ(moto.rotate(), -1);
    // Forward is still held here, so the later press wins: -1 becomes 1, and releasing back gives
    // -1 again rather than 0.
    input->PressAction(Input::ACTION_LEAN_BACK);
    engine->RunFrames(1);
    EXPECT_EQ(moto.rotate(), 1);
    input->ReleaseAction(Input::ACTION_LEAN_BACK);
    engine->RunFrames(1);
    EXPECT_EQ(moto.rotate(), -1);
    input->ReleaseAction(Input::ACTION_LEAN_FORWARD);
    engine->RunFrames(1);
    EXPECT_EQ(moto.rotate(), 0);

    // With the map destroyed the HUD's buttons have no rider to pass input to. There is no check
    // after the taps: getting through them without a crash is the test.
    gameplay->DestroyMap();
    Run(0.1f);
    ui->OnPointerDown(1, Center(gas));  // no rider: nothing to drive, nothing breaks
    ui->OnPointerUp(1, Center(gas));
}

// Follows one win in time from the signal: nothing until the delay, then the map goes and the
// coins are paid at once, while the labels catch up over the next seconds.
TEST_F(ScreensTest, VictoryWaitsThenPaysByStarsAndCountsUpToTheBalance) {
    StartScreens();
    prefs->SetInt(PrefKeys::COIN, 1000);
    // The star count goes out before the win, since the trigger and the payment checked below both
    // depend on it.
    RxManager::showStar.Publish(2);
    RxManager::playerWin.Publish(true);
    Run(screens->timeDelayWin - 0.1f);
    EXPECT_FALSE(Shown(screens->winnerPanel)) << "the victory screen waits for the delay";
    EXPECT_EQ(gameplay->Money(), 1000);

    // The two runs add up to the delay plus 0.1 s, so the screen is caught just after it opens,
    // before its counters have moved.
    Run(0.2f);
    ASSERT_TRUE(Shown(screens->winnerPanel));
    EXPECT_EQ(gameplay->map(), nullptr) << "the map is gone behind the victory screen";
    EXPECT_TRUE(screens->inputBlocked());
    EXPECT_EQ(screens->victoryTrigger(), "Get2Star");
    // The saved balance already holds the reward here although the coin label still reads 1000.
    // Only the display is delayed, not the payment.
    EXPECT_EQ(gameplay->Money(), 1000 + screens->CoinIfWin2Star);
    WinnerPanel& win = *screens->winnerPanel;
    EXPECT_EQ(win.textCoinX2->text, std::to_string(2 * screens->CoinIfWin2Star));
    EXPECT_EQ(win.textCoin->text, "1000") << "the balance is a coin counter: it waits for the flying coins";

    Run(1.0f);
    EXPECT_FALSE(screens->inputBlocked()) << "two stars hold the input for a second";
    EXPECT_TRUE(Shown(win._1sao) && Shown(win._2sao));
    EXPECT_FALSE(Shown(win._3sao));
    EXPECT_TRUE(Shown(win.efectStar2)) << "the second star's burst played as it landed";
    // A bit over a second after opening, the reward counter must be under way but not done. The
    // next run lets it finish, and the balance label follows only after that.
    EXPECT_LT(win.score(), screens->CoinIfWin2Star) << "still counting";
    Run(1.2f);
    EXPECT_EQ(win.coinText->text, "+" + std::to_string(screens->CoinIfWin2Star));
    Run(0.4f);
    EXPECT_EQ(win.textCoin->text, std::to_string(1000 + screens->CoinIfWin2Star))
        << "then counts to the balance";
}

// The crash is the show: for about a second the game-over screen leaves the wipe-out in plain sight, then its
// dimmer and panel come in, every time it opens.
TEST_F(ScreensTest, GameOverLetsTheWipeOutShowForASecondBeforeThePanelComesIn) {
    StartScreens();
    GameOverPanel& over = *screens->gameOverPanel;
    Object* panel = over.object().FindChild("Panel");
    Image* dim = over.object().FindChild("Dim")->GetComponent<Image>();
    ASSERT_TRUE(panel && dim);
    // The second pass proves that the entrance starts afresh. A panel left visible or a dimmer
    // left dark by the first death would fail the checks at 0.7 s.
    for (int death = 1; death <= 2; ++death) {
        SCOPED_TRACE(::testing::Message() << "death " << death);
        RxManager::playerDie.Publish(true);
        ASSERT_TRUE(Shown(screens->gameOverPanel));
        Run(0.7f);
        EXPECT_FALSE(Shown(panel)) << "the panel waits";
        EXPECT_LT(dim->color.a, 0.05f) << "nothing darkens the crash yet";
        // Runs the remaining 0.6 s of the 1.3 s entrance, after which dimmer and panel scale must
        // have reached their final values.
        Run(ENTRANCE_SECONDS - 0.7f);
        EXPECT_TRUE(Shown(panel));
        EXPECT_NEAR(dim->color.a, 0.69f, 0.01f);
        EXPECT_FLOAT_EQ(panel->local().scale.x, 1.0f);
        // Leaves by a different button each time, revive and then replay. The tap lands where the
        // button is drawn, so it also needs the panel to be in place.
        Tap(death == 1 ? over.buttonRevive.Get() : over.buttonReplay.Get());
        Run(2.0f);  // a replay loads the map again under the loading cover
        EXPECT_TRUE(Shown(screens->gameplayPanel)) << "its buttons work once it is in";
    }
}

// The offers depend on how often the rider has crashed on this map: the first crash gives a free
// revive, the second a video revive, the third a video revive or skipping the map.
TEST_F(ScreensTest, GameOverOffersFreeThenVideoReviveThenSkip) {
    StartScreens();
    ListenNotices();
    GameOverPanel& over = *screens->gameOverPanel;
    // Joins the visible offers into one string, so a single comparison also catches a button that
    // should be hidden. "free " and "video " keep their trailing space in the expected values.
    auto offered = [&] {
        return std::string(Shown(over.buttonRevive) ? "free " : "") +
               (Shown(over.buttonReviveVideo) ? "video " : "") + (Shown(over.buttonSkipLevel) ? "skip" : "");
    };
    RxManager::playerDie.Publish(true);
    RxManager::playerDie.Publish(true);
    Run(ENTRANCE_SECONDS);
    EXPECT_EQ(offered(), "free ");
    EXPECT_EQ(gameplay->numberDie, 1) << "a second crash signal opens nothing twice";
    Tap(over.buttonRevive.Get());
    Run(0.1f);
    EXPECT_TRUE(Shown(screens->gameplayPanel));

    RxManager::playerDie.Publish(true);
    Run(ENTRANCE_SECONDS);
    EXPECT_EQ(offered(), "video ");
    // The fixture's video service starts out not ready, so this tap must give a notice and no
    // revive.
    Tap(over.buttonReviveVideo.Get());
    EXPECT_EQ(notices, std::vector<std::string>{"Video Ads are unvailable at the moment"});
    EXPECT_TRUE(Shown(screens->gameOverPanel)) << "no video: the screen stays";

    video->ready = true;
    Tap(over.buttonReviveVideo.Get());
    // Tapping only starts the video; the revive comes once it has been watched.
    video->Watch();
    Run(0.1f);
    EXPECT_TRUE(Shown(screens->gameplayPanel)) << "the video revives";

    RxManager::playerDie.Publish(true);
    Run(ENTRANCE_SECONDS);
    EXPECT_EQ(offered(), "video skip");
    // Raises the saved progress to the last map only now, so that skipping has nowhere to go. The
    // shown count stays at 1, from the revive above.
    prefs->SetInt(PrefKeys::MAP, 80);
    Tap(over.buttonSkipLevel.Get());
    EXPECT_EQ(notices.back(), "Coming Soon!");
    EXPECT_EQ(video->shown, 1) << "no video is asked for at the last map";
}

TEST_F(ScreensTest, PauseFreezesTimeAndResumeRestoresIt) {
    // Saved progress past the first maps keeps StartScreens from going straight into map 1, so the
    // test can load map 7 itself.
    prefs->SetInt(PrefKeys::MAP, 30);
    StartScreens();
    gameplay->LoadMapAt(7);
    RxManager::startMove.Publish(true);
    Run(0.5f);
    Tap(Hud().pauseButton.Get());
    EXPECT_EQ(engine->time().timeScale, 0.0f);
    ASSERT_TRUE(Shown(screens->pausePanel));
    EXPECT_TRUE(Shown(screens->gameplayPanel)) << "the menu opens over the ride";
    EXPECT_EQ(screens->pausePanel->textLevel->text, "Level 7");
    // Read after pausing, then compared after a second of frames: the frames still run at time
    // scale 0, but the ride clock must not move.
    const float frozen = Hud().timeStart();
    Run(1.0f);
    EXPECT_FLOAT_EQ(Hud().timeStart(), frozen);

    // The ghost switch: off, then on again, kept in the saved state.
    Object* ghost = screens->pausePanel->object().FindChild("Panel/Settings/Ghost");
    ASSERT_TRUE(ghost);
    Object* tick = ghost->FindChild("Box/Tick");
    EXPECT_TRUE(Shown(tick)) << "the ghost is on for a new player";
    Tap(ghost->FindChild("Button")->GetComponent<Button>());
    // The saved key means "off", so a player without it has the ghost on. Switching it back on
    // must remove the key, not store another value.
    EXPECT_TRUE(prefs->HasKey(PrefKeys::GHOSTS_OFF));
    EXPECT_FALSE(Shown(tick));
    Tap(ghost->FindChild("Button")->GetComponent<Button>());
    EXPECT_FALSE(prefs->HasKey(PrefKeys::GHOSTS_OFF));
    EXPECT_TRUE(Shown(tick));

    Tap(screens->pausePanel->tatPauseButton.Get());
    EXPECT_EQ(engine->time().timeScale, 1.0f);
    EXPECT_FALSE(Shown(screens->pausePanel));
    Run(0.5f);
    EXPECT_GT(Hud().timeStart(), frozen);
}

TEST_F(ScreensTest, MapPagesOpenOnTheCurrentMapWithLocksAndArrows) {
    prefs->SetInt(PrefKeys::MAP, 16);
    prefs->SetInt(PrefKeys::StarAtMapKey(16), 3);
    StartScreens();
    screens->ShowMapPanel();
    Run(0.1f);
    PaggSelectLevel& page = *screens->mapPanel->pagg;
    // A page holds 15 maps and pages count from zero, so map 16 is on page (16 - 1) / 15 = 1, in
    // slot 0.
    EXPECT_EQ(page.indexPagg(), 1);
    auto button = [&](int slot) { return page.Slot(slot)->GetComponent<ButtonSelectMapScript>(); };
    EXPECT_EQ(button(0)->map, 16);
    EXPECT_TRUE(Shown(button(0)->isMap));
    EXPECT_TRUE(Shown(button(0)->_3sao));
    // Slot 1 is map 17, one past the saved progress of 16, so it shows the lock and its button
    // takes no taps.
    EXPECT_TRUE(Shown(button(1)->lockMap));
    EXPECT_FALSE(button(1)->object().GetComponent<Button>()->interactable);
    EXPECT_EQ(screens->mapPanel->soSao->text, "1. SAHARA 3/240");

    page.OnclickNextPagg();
    Run(0.1f);
    EXPECT_EQ(button(0)->map, 31);
    EXPECT_TRUE(Shown(page.buttonBackMap) && Shown(page.buttonNextMap));
    // Three more steps go from page 2 to page 5, whose slots hold maps 76 to 90, so slot 14 is map
    // 90.
    for (int i = 0; i < 3; ++i) page.OnclickNextPagg();
    Run(0.1f);
    EXPECT_EQ(button(14)->map, 90);
    EXPECT_FALSE(Shown(page.buttonNextMap)) << "the last page has no next arrow";
}

TEST_F(ScreensTest, RatePromptIsDueAtItsMapsAndOnlyTheRateButtonOpensTheStore) {
    prefs->SetInt(PrefKeys::MAP, 15);
    // Map 15 needs its own file before LoadMapAt asks for it.
    WriteMap(15);
    StartScreens();
    gameplay->LoadMapAt(15);
    RxManager::showStar.Publish(1);
    RxManager::playerWin.Publish(true);
    Run(screens->timeDelayWin + 1.0f);
    RatePanel* rate = screens->winnerPanel->ratePanel->GetComponent<RatePanel>();
    ASSERT_TRUE(Shown(&rate->object())) << "map 15 is the first rate map";
    EXPECT_FALSE(Shown(rate->buttonMaybeLate));
    // The "maybe later" button comes in late: it is hidden at the check above and must be there
    // after this wait.
    Run(2.1f);
    ASSERT_TRUE(Shown(rate->buttonMaybeLate));
    Tap(rate->buttonMaybeLate->GetComponent<Button>());
    EXPECT_FALSE(Shown(&rate->object()));
    EXPECT_TRUE(urls->opened.empty()) << "maybe later opens nothing";

    // The opener now refuses the page. The rating must then stay unrecorded, so that the prompt
    // remains due for a later win.
    urls->accept = false;
    rate->object().SetActive(true);
    Tap(rate->buttonRate.Get());
    EXPECT_FALSE(prefs->HasKey(PrefKeys::KEYRATE)) << "a page that did not open is no rating";
    EXPECT_TRUE(gameplay->CanShowRate());

    urls->accept = true;
    rate->object().SetActive(true);
    Tap(rate->buttonRate.Get());
    EXPECT_EQ(prefs->GetString(PrefKeys::KEYRATE), "keyrate");
    EXPECT_FALSE(gameplay->CanShowRate());
}

// Checks the address choice alone: without a setting the shipped page is used, and a setting is
// handed on only if its form is accepted.
TEST_F(ScreensTest, TheRateButtonOpensTheSetStorePageOrElseThePageShippedWithTheGame) {
    StartScreens();
    RatePanel* rate = screens->winnerPanel->ratePanel->GetComponent<RatePanel>();
    ASSERT_TRUE(rate);
    const std::string shipped = rate->StorePage();
    // A search limited to position 0 tests for the prefix: it gives 0 if the address starts with
    // it and npos otherwise.
    EXPECT_EQ(shipped.rfind("file:///", 0), 0u) << shipped;
    // "/web/rate.html" is 14 characters long, so this compares the end of the address whatever
    // folder the game runs from.
    EXPECT_EQ(shipped.substr(shipped.size() - 14), "/web/rate.html") << shipped;
    EXPECT_EQ(shipped.find(' '), std::string::npos) << "the path is escaped: " << shipped;

    struct Case {
        const char* setting;
        bool opens;
    };
    for (const Case& c : {Case{"https://store.example.org/quorvane", true},
                          Case{"javascript:alert(1)", false}, Case{"file:relative", false}}) {
        ::setenv("QV_STORE_URL", c.setting, 1);
        urls->opened.clear();
        // Calls the handler directly instead of tapping, as no win has brought the prompt on
        // screen. The setting is removed right after, so it cannot reach later tests.
        rate->OnclickRate();
        ::unsetenv("QV_STORE_URL");
        if (c.opens) {
            ASSERT_EQ(urls->opened.size(), 1u) << c.setting;
            EXPECT_EQ(urls->opened.front(), c.setting);
        } else {
            EXPECT_TRUE(urls->opened.empty()) << c.setting << " is not handed to the desktop";
        }
    }
}

// Two kinds of damage are told apart: a reference to a missing widget keeps the whole screen from
// being built, while a field left unset is only logged and the screen still opens.
TEST_F(ScreensTest, ABrokenScreenIsReportedAndTheOthersStillWork) {
    // The pause screen names a widget that does not exist, and the game-over screen leaves one unset.
    Write("UI/Pause", R"({"version": 1, "name": "Pause", "components": [{"type": "Canvas"},
        {"type": "PausePanel", "textLevel": "nowhere"}]})");
    Write("UI/GameOver",
          R"({"version": 1, "name": "Game Over", "active": false, "components": [{"type": "Canvas"},
        {"type": "GameOverPanel"}]})");
    // Both templates must be replaced before this call, which loads them.
    StartScreens();
    EXPECT_TRUE(Logged("UI/Pause.json at /components/1/textLevel")) << "the loader names the file and field";
    EXPECT_TRUE(Logged("GameOver.json: GameOverPanel on 'Game Over': field 'buttonRevive' names no widget"));
    EXPECT_FALSE(screens->pausePanel);
    // The pause screen's reference is empty, so the signal has to be ignored.
    RxManager::clickPause.Publish(true);  // nothing to open, nothing breaks
    RxManager::playerDie.Publish(true);
    EXPECT_EQ(gameplay->numberDie, 1) << "the screen without its buttons still counts the crash";
    EXPECT_TRUE(Shown(screens->gameOverPanel));
    screens->ShowHome();
    EXPECT_TRUE(Shown(screens->homePanel));
}

}  // namespace
}  // namespace qv

namespace qv {
namespace {

TEST_F(ScreensTest, AReturningPlayerSeesHomeAndSkinBrowsingWrapsAtBothEnds) {
    prefs->SetInt(PrefKeys::MAP, 2);
    StartScreens();
    HomePanel& homePanel = *screens->homePanel;
    ASSERT_TRUE(Shown(&homePanel.object())) << "map 2 is past the first-ride threshold";
    // Forward through the whole list comes back to the start, passing from the last skin to the first
    // exactly once; backward the same the other way.
    for (int step : {+1, -1}) {
        const int start = homePanel.currentIndexSkin();
        int wraps = 0, count = 0;
        // The body must run once before the test of the condition, because the index equals the
        // start at first. The limit of 100 ends the loop if the index never comes back.
        do {
            const int before = homePanel.currentIndexSkin();
            homePanel.OnClickBackNextSkin(step);
            // A normal step moves the index the way of the step, so the product is positive. A
            // wrap moves it against the step: with five skins, forward from 4 to 0 gives -4 * 1,
            // and backward from 0 to 4 gives 4 * -1, both negative.
            if ((homePanel.currentIndexSkin() - before) * step < 0) ++wraps;
            ++count;
        } while (homePanel.currentIndexSkin() != start && count < 100);
        EXPECT_EQ(homePanel.currentIndexSkin(), start) << "step " << step;
        // With a single skin the loop would end after one step with no wrap, so this makes sure
        // the list is long enough to mean something.
        EXPECT_GT(count, 1);
        EXPECT_EQ(wraps, 1) << "step " << step;
    }
}

}  // namespace
}  // namespace qv
