// The skin offer at a skin's map, the new-skin popup and the daily bonus, with the real screens.
#include <string>
#include <vector>

#include "game/core/clock.h"
#include "game/core/pref_keys.h"
#include "game/core/rx_manager.h"
#include "game/core/test_clock.h"
#include "game/core/ui_manager.h"
#include "game/rewards/coin_button.h"
#include "game/rewards/daily_bonus_reward.h"
#include "game/screens/screens_fixture.h"
#include "game/skins/get_skin_panel.h"
#include "game/skins/new_skin_panel.h"
#include "game/skins/shop_manager.h"
#include "game/skins/skin_data.h"

namespace qv {
namespace {

// Runs the offer and the popup on the real screens and counts the wins they publish. Most tests
// turn on when a win is announced and that one offer announces it once.
class SkinOfferTest : public ScreensFixture {
  protected:
    void SetUp() override {
        // Saved before the screens start, so that they come up with progress already at map 30.
        prefs->SetInt(PrefKeys::MAP, 30);
        StartScreens();
        offer = screens->getSkinPanel->GetComponent<GetSkinPanel>();
        newSkin = screens->newSkinPanel->GetComponent<NewSkinPanel>();
        // Counts each publish and does not just note that one came, so a second win from the same
        // offer shows as 2.
        wins = RxManager::playerWin.Subscribe([this] { ++won; });
    }
    void TearDown() override { wins.Dispose(); }

    // The offer a finish at `map` makes, shown as the finish line shows it.
    Skin Offer(int map) {
        std::optional<Skin> skin = gameplay->skinData->GetSkinUnlockByLevel(map);
        EXPECT_TRUE(skin.has_value());
        gameplay->LoadMapAt(7);
        gameplay->DestroyMap();
        screens->ActiveGetSkinPanel(skin);
        Run(0.05f);
        return skin.value_or(Skin{});
    }

    GetSkinPanel* offer = nullptr;
    NewSkinPanel* newSkin = nullptr;
    int won = 0;
    Disposable wins;
};

TEST_F(SkinOfferTest, ARescueOfferShowsGetAndContinueAfterTwoRealSecondsEvenWithTimeStopped) {
    const Skin skin = Offer(10);
    EXPECT_EQ(skin.kind, SkinKind::Rescue);
    EXPECT_EQ(offer->skinID, skin.skinID);
    EXPECT_TRUE(Shown(offer->ButtonGet));
    EXPECT_FALSE(Shown(offer->buttonTry));
    EXPECT_FALSE(Shown(offer->buttonBuy));
    EXPECT_FALSE(Shown(offer->buttonContinue));
    engine->time().timeScale = 0.0f;
    // Offer already ran 0.05 s, so this reaches 1.85 s, still short of two seconds. The next 0.3 s
    // makes it 2.15 s. Game time stands still throughout, so a delay counted in scaled time would
    // not end.
    Run(1.8f);
    EXPECT_FALSE(Shown(offer->buttonContinue));
    Run(0.3f);
    ASSERT_TRUE(Shown(offer->buttonContinue));
    engine->time().timeScale = 1.0f;
    Screenshot("offer-rescue");
    Button* carryOn = offer->buttonContinue.Get();
    Vec2 at = Center(carryOn);
    // Two whole taps at a point taken beforehand, with no frame between them. The second lands
    // after the first has closed the offer and must not win again.
    for (int tap = 0; tap < 2; ++tap) ui->OnPointerDown(0, at), ui->OnPointerUp(0, at);
    EXPECT_EQ(won, 1);
    EXPECT_FALSE(Shown(screens->getSkinPanel));
    // Called directly, as the closed panel can no longer be tapped; the handler itself has to
    // refuse a second win.
    offer->OnClickTapToHome();
    EXPECT_EQ(won, 1) << "an offer wins once, whatever is tapped";
}

TEST_F(SkinOfferTest, GettingTheSkinByVideoWinsWhenTheNewSkinPopupCloses) {
    const Skin skin = Offer(10);
    // No video is ready for this first tap, so it must neither close the offer nor give the skin.
    Tap(offer->ButtonGet.Get());
    EXPECT_TRUE(Shown(screens->getSkinPanel)) << "no video: the offer stays";
    EXPECT_FALSE(ShopManager::Instance()->IsOwnSkin(skin.skinID));
    video->ready = true;
    Tap(offer->ButtonGet.Get());
    video->Watch();
    Run(0.1f);
    EXPECT_TRUE(ShopManager::Instance()->IsOwnSkin(skin.skinID));
    EXPECT_EQ(ShopManager::Instance()->GetSkinIdCurrent(), skin.skinID);
    ASSERT_TRUE(Shown(screens->newSkinPanel));
    EXPECT_EQ(newSkin->skinId(), skin.skinID);
    Screenshot("new-skin");
    EXPECT_EQ(won, 0) << "the victory waits for the popup";
    Tap(newSkin->buttonClose.Get());
    EXPECT_EQ(won, 1);
    EXPECT_FALSE(Shown(screens->newSkinPanel));
    // A popup opened later by another unlock closes without winning anything.
    ShopManager::Instance()->UnlockSkin(9, true);
    ASSERT_TRUE(Shown(screens->newSkinPanel));
    Tap(newSkin->buttonClose.Get());
    EXPECT_EQ(won, 1);
}

TEST_F(SkinOfferTest, ACoinOfferIsTriedByVideoOrTakenToTheShopWithOneScreenInView) {
    // Map 0 stands for the coin skins here; the next line confirms the kind before the buttons are
    // judged by it.
    Skin skin = Offer(0);
    ASSERT_EQ(skin.kind, SkinKind::Coin);
    EXPECT_TRUE(Shown(offer->buttonTry));
    EXPECT_TRUE(Shown(offer->buttonBuy));
    EXPECT_FALSE(Shown(offer->ButtonGet));
    Run(2.1f);
    Screenshot("offer-coin");
    video->ready = true;
    Tap(offer->buttonTry.Get());
    video->Watch();
    EXPECT_EQ(won, 1);
    EXPECT_TRUE(ShopManager::Instance()->IsTrySkin(skin.skinID));
    EXPECT_EQ(ShopManager::Instance()->GetSkinIdCurrent(), skin.skinID);
    // The win is published at once but the victory screen follows after timeDelayWin, so the run
    // goes past that delay.
    Run(screens->timeDelayWin + 2.0f);
    EXPECT_TRUE(Shown(screens->winnerPanel));
    Screenshot("victory");

    // Shop: the win is paid, but the victory screen never opens behind the shop.
    Object* shop = &screens->shopPanel->object();
    // Three stars settle what the coming win pays, which the balance check below compares with
    // CoinIfWin3Star.
    RxManager::showStar.Publish(3);
    skin = Offer(0);
    // Read after the offer is up and before the first tap, so the difference is the win alone. Two
    // taps on buy must still pay it once.
    const int coins = gameplay->Money();
    Tap(offer->buttonBuy.Get());
    Tap(offer->buttonBuy.Get());
    Run(screens->timeDelayWin + 2.0f);
    EXPECT_EQ(won, 2);
    EXPECT_TRUE(shop->activeSelf());
    EXPECT_EQ(screens->mainScreen(), UIManager::MainScreen::Shop);
    EXPECT_EQ(screens->shopPanel->miniPanelManager->tab(), ShopPanel::TAB_COIN) << "the coin skin's tab";
    EXPECT_FALSE(Shown(screens->winnerPanel));
    EXPECT_EQ(gameplay->Money(), coins + screens->CoinIfWin3Star);

    // Out of the shop before the win's delay is over: home stays the one screen in view.
    skin = Offer(0);
    Tap(offer->buttonBuy.Get());
    // Shorter than the win's delay, so the shop is left while the win is still pending. The later
    // run takes the delay past its end and shows that it does not replace home.
    Run(0.1f);
    ASSERT_TRUE(shop->activeSelf());
    Tap(screens->shopPanel->backButton.Get());
    Run(screens->timeDelayWin + 0.2f);
    EXPECT_EQ(won, 3);
    EXPECT_EQ(screens->mainScreen(), UIManager::MainScreen::Home);
    EXPECT_FALSE(Shown(screens->winnerPanel));
}

// Dates are whole numbers with the year first, then month and day, so a later day is the larger
// number and plain comparison puts days in order.
class DailyBonusTest : public ScreensFixture {
  protected:
    DailyBonusTest() { dailyBonusDue = true; }
    // The clock's source is shared by the whole process and follows this fixture's `today`, so it
    // is reset before that member is gone.
    ~DailyBonusTest() override { Clock::SetSource({}); }
    DailyBonusReward* Popup() { return screens->dailyBonusPopup->GetComponent<DailyBonusReward>(); }
    // Home shows again on `date`; whether the bonus came.
    bool HomeOn(int date) {
        // Going to the map and back makes home show again, which is when the bonus is considered.
        // The balance must rise by COIN_DAILY if the popup came and stay put if not. A popup that
        // came is closed, so the next call starts without one.
        today = date;
        const int coins = gameplay->Money();
        screens->ShowMapPanel();
        screens->ShowHome();
        Run(0.05f);
        const bool granted = Shown(screens->dailyBonusPopup);
        EXPECT_EQ(gameplay->Money() - coins, granted ? ShopManager::COIN_DAILY : 0);
        if (granted) Tap(Popup()->buttonClose.Get());
        return granted;
    }
    int today = 20260305;
};

TEST_F(DailyBonusTest, TheFirstHomeOfADayGrantsAndSavesTheBonusBeforeThePopupShows) {
    // Set before the screens start, because home is shown during the start and reads the day then.
    FollowDay(today);
    prefs->SetInt(PrefKeys::MAP, 30);
    StartScreens();
    ASSERT_EQ(screens->mainScreen(), UIManager::MainScreen::Home);
    ASSERT_TRUE(Shown(screens->dailyBonusPopup));
    EXPECT_EQ(gameplay->Money(), 2000);
    EXPECT_EQ(gameplay->Spin(), 1);
    EXPECT_EQ(Popup()->textCoin->text, "+2000");
    EXPECT_EQ(Popup()->textSpin->text, "+1 Spin");
    Screenshot("daily-bonus");
    EXPECT_EQ(prefs->GetInt(PrefKeys::DAILY_BONUS), 20260305);
    EXPECT_FALSE(prefs->HasPendingChanges()) << "saved before the player can quit";
    // The counter showed the balance before the bonus: the bonus's coins fly to it, then it counts up.
    EXPECT_EQ(screens->homePanel->object().GetComponentInChildren<CoinButton>(true)->coinText->text, "0");
    Tap(Popup()->buttonClose.Get());
    EXPECT_FALSE(Shown(screens->dailyBonusPopup));
    EXPECT_EQ(gameplay->Money(), 2000) << "closing takes nothing back";

    EXPECT_FALSE(HomeOn(20260305)) << "the same day";
    EXPECT_TRUE(HomeOn(20260306)) << "past midnight";
    // The saved day is now 20260306. Comparing the day of the month alone would find 6 in both and
    // refuse the bonus.
    EXPECT_TRUE(HomeOn(20260406)) << "the same day of the month a month later";
    EXPECT_FALSE(HomeOn(20260405)) << "the clock set back";
    // The earlier date just refused must not have been saved: had 20260405 replaced 20260406, this
    // day would count as new and pay twice.
    EXPECT_FALSE(HomeOn(20260406));
    // One spin came with the first home and one with each of the two later grants.
    EXPECT_EQ(gameplay->Spin(), 3);
    // A profile from before full dates: only its day of the month, as it always was.
    prefs->SetInt(PrefKeys::DAILY_BONUS, 6);
    // A saved 6 is matched against the day of the month, so the sixth is refused and the seventh,
    // in the next line, is granted.
    EXPECT_FALSE(HomeOn(20260506));
    EXPECT_TRUE(HomeOn(20260507));
}

}  // namespace
}  // namespace qv
