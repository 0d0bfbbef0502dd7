// The skin shop and the coins that buy its skins, in the real Home scene: clicks where the buttons are
// drawn, rewarded videos as the desktop plays them (a one-second reel), the saved state read back.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "engine/log.h"
#include "engine/object.h"
#include "engine/scene.h"
#include "game/core/gameplay_manager.h"
#include "game/core/rx_manager.h"
#include "game/core/ui_manager.h"
#include "game/home_game_fixture.h"
#include "game/rewards/add_coin_animation.h"
#include "game/rewards/coin_button.h"
#include "game/screens/reward_reel_screen.h"
#include "game/services/ads_manager.h"
#include "game/skins/new_skin_panel.h"
#include "game/skins/shop_coin_skin.h"
#include "game/skins/shop_manager.h"
#include "game/skins/shop_owned_skins.h"
#include "game/skins/shop_panel.h"
#include "game/skins/shop_rescue_skin.h"
#include "game/skins/skin_data.h"

namespace qv {
namespace {

// Adds to the home fixture what a shop test needs: a short reel, clicks aimed at one skin's
// button, a record of the notices shown and short ways to the tabs and their state.
class SkinShopTest : public HomeGameFixture {
  protected:
    // The variable is set in the constructor, before a test body can create the game through
    // Start.
    SkinShopTest() {
        ::setenv("QV_REEL_SECONDS", "1", 1);
        framesAfterClick = 3;
    }
    // The subscription goes first because its handler writes to `said`. The game is destroyed
    // here, not left to the base class, so that it goes while the variable is still set.
    ~SkinShopTest() override {
        notices.Dispose();
        game.reset();
        ::unsetenv("QV_REEL_SECONDS");
    }

    // A returning player on home with `coins`, the day's bonus put away.
    void Start(int highestMap, int coins) {
        HomeGameOptions options{.highestMap = highestMap};
        // Pictures to look at are taken at the size asked for ("1920x1080").
        if (const char* size = std::getenv("QV_SCREENSHOT_SIZE"))
            std::sscanf(size, "%dx%d", &options.width, &options.height);
        StartGame(options);
        // A fatal assertion inside StartGame returns from that function alone, so without this
        // check the clicks below would run on a game that did not start.
        if (HasFatalFailure()) return;
        Click("Daily Bonus/Panel/Close");
        Frames(40);  // the bonus's coins have flown
        // Set after the bonus has been paid, so the balance is exactly `coins` and not that sum
        // plus the bonus.
        game->gameplay().SetMoney(coins);
        notices =
            RxManager::ActionNotice.Subscribe([this](const std::string& text) { said.push_back(text); });
    }
    // Writes the frame when QV_SCREENSHOT_DIR is set.
    void Shot(const std::string& name) {
        const char* dir = std::getenv("QV_SCREENSHOT_DIR");
        if (!dir) return;
        std::string error;
        EXPECT_TRUE(game->Screenshot(std::string(dir) + "/" + name + ".png", error)) << error;
    }
    using HomeGameFixture::Click;
    // Compares the button object itself and not a path, then clicks where the scan found it. A
    // skin whose button is not in the pressable list fails the test here, with its id in the
    // message.
    void Click(const ButtonSkin* skin) {
        ASSERT_NE(skin, nullptr);
        for (const ScreenButton& b : PressableButtons(game->engine()))
            if (b.button.Get() == skin->button.Get()) return ClickAt(b.at);
        FAIL() << "the button of skin " << skin->skinId() << " cannot be clicked";
    }
    // Called before a click that asks for a video, since the reel depends on a rewarded ad being
    // ready.
    void WaitForVideo() {
        ASSERT_TRUE(RunUntil([] { return AdsManager::Instance()->IsRewardedAdReady(); }, 8));
    }
    // The reel a video button asked for, watched to its end.
    void WatchReel() {
        auto* reel = game->home().FindComponent<RewardReelScreen>(true);
        // The start is awaited before the end: a reel that has not begun is not playing either, so
        // waiting for the end alone would succeed at once.
        ASSERT_TRUE(RunUntil([&] { return reel->playing(); }, 2)) << "no reel came up";
        ASSERT_TRUE(RunUntil([&] { return !reel->playing(); }, 3));
        Frames(4);
    }

    UIManager& Screens() { return game->screens(); }
    ShopPanel& Shop() { return *Screens().shopPanel; }
    template <class T>
    T& Tab() {
        // The argument `true` lets the search reach tabs that are not in view; the coin tab is
        // fetched and checked while it is still hidden.
        return *Shop().object().GetComponentInChildren<T>(true);
    }
    ShopManager& Skins() { return *ShopManager::Instance(); }
    const SkinData& Catalogue() { return *game->gameplay().skinData; }
    static std::vector<int> Ids(const ShopSkinTab& tab) {
        std::vector<int> ids;
        // An empty slot is listed as -1, so a missing button shows up as a failed comparison and
        // not as a null access.
        for (const auto& b : tab.buttonSkin()) ids.push_back(b ? b->skinId() : -1);
        return ids;
    }
    int CoinSkinsOwned() {
        int owned = 0;
        for (const CoinSkin& s : Catalogue().coinSkin) owned += Skins().IsOwnSkin(s.skinID) ? 1 : 0;
        return owned;
    }
    bool Said(const std::string& text) const {
        return std::find(said.begin(), said.end(), text) != said.end();
    }

    Disposable notices;
    std::vector<std::string> said;
};

// Follows the coin tab from a first purchase through a refusal and the free coins to an empty
// draw. The steps share one balance and one set of owned skins, so their order matters to the sums
// checked.
TEST_F(SkinShopTest, ARandomCoinSkinIsBoughtOnlyWithTheCoinsForItAndNeverOneAlreadyOwned) {
    const int price = GameplayManager::RANDOM_SKIN_PRICE;
    // Enough for one skin with 100 to spare, so the second draw has to be refused for its price.
    Start(12, price + 100);
    Click("Home Screen/Content/Shop");
    ASSERT_EQ(Screens().mainScreen(), UIManager::MainScreen::Shop);
    // The first tab: what can be ridden now, the default skin first and the ridden one highlighted.
    auto& owned = Tab<ShopOwnedSkins>();
    EXPECT_TRUE(owned.object().activeInHierarchy());
    EXPECT_FALSE(Tab<ShopCoinSkin>().object().activeInHierarchy());
    // These are the default skin 0 and the three premium skins, which a new profile already owns;
    // no coin or rescue skin may be among them.
    EXPECT_EQ(Ids(owned), (std::vector<int>{0, 1, 2, 3}));
    ASSERT_TRUE(owned.currentSkin());
    EXPECT_EQ(owned.currentSkin()->skinID, Skins().GetSkinIdCurrent());
    Shot("shop-owned");

    Click("Tabs/Coin Tab");
    auto& coins = Tab<ShopCoinSkin>();
    ASSERT_TRUE(coins.object().activeInHierarchy());
    ASSERT_EQ(coins.buttonSkin().size(), Catalogue().coinSkin.size());
    EXPECT_EQ(coins.buttonSkin()[0].Get(), coins.buttonSkinHot.Get()) << "the first coin skin is featured";
    const int ridden = Skins().GetSkinIdCurrent();
    Shot("shop-coin");

    Click("Coin Content/Stage Panel/Random");
    EXPECT_EQ(CoinSkinsOwned(), 1);
    EXPECT_EQ(game->gameplay().Money(), 100);
    // The draw is random, so the test learns which skin was bought from the popup and checks
    // ownership and the tab's button against that id.
    auto* popup = Screens().newSkinPanel->GetComponent<NewSkinPanel>();
    ASSERT_TRUE(Screens().newSkinPanel->activeInHierarchy());
    EXPECT_TRUE(Skins().IsOwnSkin(popup->skinId()));
    for (const auto& b : coins.buttonSkin()) {
        if (b->skinId() == popup->skinId()) {
            EXPECT_TRUE(b->unlocked()) << "its button unlocks at once";
        }
    }
    EXPECT_EQ(Skins().GetSkinIdCurrent(), ridden) << "a bought skin is not ridden until chosen";
    Shot("shop-new-skin");
    Click("New Skin/Panel/Close");

    // With 100 coins left the draw is refused: it must say so, and leave both the balance and the
    // number of owned skins as they were.
    Click("Coin Content/Stage Panel/Random");
    EXPECT_TRUE(Said("Not Enough Coin"));
    EXPECT_EQ(CoinSkinsOwned(), 1);
    EXPECT_EQ(game->gameplay().Money(), 100);

    // The day's free coins, once: then the video takes their place and the dot goes.
    ASSERT_TRUE(Shop().imageNotiCoinFree->activeInHierarchy());
    Click("Coin Content/Stage Panel/Free Coins");
    // The refused draw took nothing, so the free coins are added to the same 100.
    EXPECT_EQ(game->gameplay().Money(), 100 + GameplayManager::COIN_FREE);
    EXPECT_FALSE(CanClick("Coin Content/Stage Panel/Free Coins"));
    EXPECT_TRUE(CanClick("Coin Content/Stage Panel/Video Coins"));
    EXPECT_FALSE(Shop().imageNotiCoinFree->activeInHierarchy());

    // One coin skin left: the draw can only find that one, and then the purchase goes.
    const int last = Catalogue().coinSkin.back().skinID;
    // Unlocks go past the balance, and `false` keeps them unannounced, so no new-skin popup comes
    // up before the tabs are clicked.
    for (const CoinSkin& s : Catalogue().coinSkin)
        if (s.skinID != last) Skins().UnlockSkin(s.skinID, false);
    game->gameplay().SetMoney(2 * price);
    // The unlocks above did not go through the open tab, so it is left and shown again to pick
    // them up.
    Click("Tabs/Owned Tab");
    Click("Tabs/Coin Tab");
    Click("Coin Content/Stage Panel/Random");
    EXPECT_TRUE(Skins().IsOwnSkin(last));
    // The list holds positions in coinSkin, not skin ids. The one skin left is the last of the
    // catalogue, so with six coin skins the list is {5}.
    EXPECT_EQ(coins.listRandom(), (std::vector<int>{static_cast<int>(Catalogue().coinSkin.size()) - 1}));
    EXPECT_EQ(game->gameplay().Money(), price);
    Click("New Skin/Panel/Close");
    EXPECT_FALSE(CanClick("Coin Content/Stage Panel/Random")) << "nothing left to buy";
    // The button can no longer be clicked, so its handler is called directly: it has to notice the
    // empty draw itself, before it takes the price.
    coins.OnClickRandom();
    EXPECT_EQ(game->gameplay().Money(), price) << "nothing to draw costs nothing";

    // Every showing of a tab builds it again from the saved state; a tap there rides the skin.
    Click("Tabs/Owned Tab");
    // The 1 is the default skin. No rescue skin has been unlocked in this test, so three premium
    // and six coin skins make ten buttons.
    EXPECT_EQ(owned.buttonSkin().size(), 1 + Catalogue().premiumSkin.size() + Catalogue().coinSkin.size());
    // The owned tab ends with the coin skins in catalogue order, so its last button is the skin
    // just drawn.
    Click(owned.buttonSkin().back().Get());
    EXPECT_EQ(Skins().GetSkinIdCurrent(), last);
    EXPECT_TRUE(owned.buttonSkin().back()->selected->activeSelf());
    EXPECT_FALSE(owned.buttonSkin().front()->selected->activeSelf()) << "the ridden mark moves";
    Click("Shop Screen/Back");
    EXPECT_EQ(Screens().mainScreen(), UIManager::MainScreen::Home);
    EXPECT_FALSE(Shop().object().activeSelf());
}

TEST_F(SkinShopTest, RescueSkinsAreTriedBelowTheirMapAndGotFromItAndATrialEndsWithItsMarker) {
    // Map 12 lies between the maps of the first two rescue skins, 10 and 25. One can therefore be
    // got and the next can only be tried, which is what the two halves of the test need.
    Start(12, 0);
    WaitForVideo();
    Click("Home Screen/Content/Shop");
    Click("Tabs/Rescue Tab");
    auto& rescue = Tab<ShopRescueSkin>();
    ASSERT_EQ(Ids(rescue), (std::vector<int>{4, 5, 6, 7}));
    // The first skin the player lacks is highlighted: map 10's, reached.
    ASSERT_EQ(rescue.currentSkin()->skinID, 4);
    EXPECT_TRUE(CanClick("Rescue Content/Stage Panel/Get"));
    EXPECT_FALSE(CanClick("Rescue Content/Stage Panel/Try"));
    EXPECT_FALSE(rescue.textLevelUnlock->object().activeInHierarchy());
    Shot("shop-rescue-get");

    Click(rescue.buttonSkin()[1].Get());
    EXPECT_FALSE(CanClick("Rescue Content/Stage Panel/Get"));
    ASSERT_TRUE(rescue.textLevelUnlock->object().activeInHierarchy());
    EXPECT_EQ(rescue.textLevelUnlock->text, "Unlock at Level 25");
    Shot("shop-rescue-try");
    Click("Rescue Content/Stage Panel/Try");
    WatchReel();
    EXPECT_TRUE(Skins().IsTrySkin(5));
    EXPECT_EQ(Skins().GetSkinIdCurrent(), 5);
    EXPECT_FALSE(Skins().IsOwnSkin(5));
    // A skin on trial can be ridden, so its button counts as unlocked although the skin is not
    // owned; the trial badge tells the two cases apart.
    EXPECT_TRUE(rescue.buttonSkin()[1]->unlocked());
    EXPECT_TRUE(rescue.buttonSkin()[1]->trySkin->activeSelf());
    EXPECT_FALSE(CanClick("Rescue Content/Stage Panel/Try"));
    Click("Tabs/Premium Tab");
    Shot("shop-premium");
    Click("Tabs/Rescue Tab");

    // The first video has been watched, so the second offer waits until another is ready.
    WaitForVideo();
    // The button is fetched from the tab again, because the tab was shown anew since the last
    // click and its earlier buttons may not be relied on.
    Click(rescue.buttonSkin()[0].Get());
    Click("Rescue Content/Stage Panel/Get");
    WatchReel();
    EXPECT_TRUE(Skins().IsOwnSkin(4));
    EXPECT_EQ(Skins().GetSkinIdCurrent(), 4);
    // Riding an owned skin ends the trial, marker and all: no free trials of skin 5 for ever.
    EXPECT_EQ(Skins().GetCurrentSkinTry(), -1);
    EXPECT_FALSE(Skins().IsTrySkin(5));
    ASSERT_TRUE(Screens().newSkinPanel->activeInHierarchy());
    Click("New Skin/Panel/Close");
    EXPECT_FALSE(CanClick("Rescue Content/Stage Panel/Get"));
}

// The balance changes at once but the number on the counter follows the animation, so the test
// looks at the flight, the landing and the count one after the other.
TEST_F(SkinShopTest, CoinsFlyToTheCounterInViewWhichOpensTheShopAndCountsOnceTheyLand) {
    Start(12, 500);
    Screens().ShowMapPanel();
    Screens().ShowHome();
    Frames(2);
    auto& fly = *Screens().AnimCoin;
    auto* counter = Screens().homePanel->object().GetComponentInChildren<CoinButton>(true);
    // The coins fly to whichever counter is the current money bar, so the test first makes sure
    // that it is the one on home; otherwise the target below would be the wrong point.
    ASSERT_EQ(CoinButton::currentMoneyBar.Get(), &counter->object());
    // Taken in canvas units, as the flying coin's position is, so that the two can be compared
    // directly.
    const Vec2 target = counter->object().GetComponent<Rect>()->CanvasBox().center();
    Shot("home");
    game->gameplay().AddCoin(300);
    ASSERT_TRUE(fly.object().activeSelf());
    EXPECT_EQ(fly.textCoin->text, "+300");
    Frames(10);
    Shot("coins-flying");
    Vec2 last;
    float biggest = 0.0f;
    // Position and scale are sampled before each frame, because the coin is put back at its start
    // when the flight ends. The time limit keeps a flight without an end from hanging the test.
    while (fly.object().activeSelf() && game->engine().time().time < 30.0) {
        last = fly.coin->CanvasPosition();
        biggest = std::max(biggest, fly.coin->object().local().scale.x);
        game->Frame();
    }
    // One sample per frame can miss the exact peak and the exact landing point, hence the
    // tolerances here and in the two lines below.
    EXPECT_NEAR(biggest, AddCoinAnimation::GROW_SCALE, 0.1f);
    EXPECT_NEAR(last.x, target.x, 40.0f);
    EXPECT_NEAR(last.y, target.y, 40.0f);
    EXPECT_EQ(fly.coin->anchoredPosition, fly.startPos()) << "back in place for the next coins";
    EXPECT_EQ(counter->coinText->text, "500") << "the count waits for the coins";
    // Time for the counter to run up from 500 to 800 after the landing.
    Frames(70);
    EXPECT_EQ(counter->coinText->text, "800");

    // The counter opens the shop on its first tab.
    Click("Home Screen/Content/Coins");
    EXPECT_EQ(Screens().mainScreen(), UIManager::MainScreen::Shop);
    EXPECT_EQ(Shop().miniPanelManager->tab(), ShopPanel::TAB_OWNED);
    EXPECT_TRUE(Tab<ShopOwnedSkins>().object().activeInHierarchy());

    // With no counter in view the coins grow and shrink where they are.
    Screens().ShowMapPanel();
    game->gameplay().AddCoin(10);
    // Without a current counter the target is the centre of the animation's own box, so there is
    // nowhere to fly to.
    EXPECT_EQ(fly.Target(), fly.object().GetComponent<Rect>()->CanvasBox().center());
}

TEST_F(SkinShopTest, AShopThatDoesNotLoadIsReportedItsButtonsStayHiddenAndTheScreenInViewStays) {
    namespace fs = std::filesystem;
    // The process id keeps test processes that run side by side out of each other's copy. A folder
    // left by an earlier process with the same id is removed before copying.
    const fs::path data = fs::temp_directory_path() / ("quorvane-shop-test-" + std::to_string(::getpid()));
    fs::remove_all(data);
    fs::copy(QV_TEST_DATA_DIR, data, fs::copy_options::recursive);
    fs::remove(data / "UI" / "Shop.json");
    std::vector<std::string> errors;
    // Added before the game is made, since the message is logged while it starts.
    const int sink = Log::AddSink([&](LogLevel level, std::string_view line) {
        if (level == LogLevel::Error) errors.emplace_back(line);
    });
    // Built here and not through Start, which has no way to pass a data folder. It goes into the
    // fixture's own member, so the click helpers work on it.
    game = std::make_unique<HomeGame>(HomeGameOptions{.highestMap = 12, .dataRoot = data.string()});
    std::string error;
    const bool started = game->Start(error);
    // The sink refers to the local `errors`, and the folder is this test's own. Both are cleared
    // away before the assertion below, which would leave the function on a failed start.
    Log::RemoveSink(sink);
    fs::remove_all(data);
    ASSERT_TRUE(started) << error;
    EXPECT_NE(std::find_if(
                  errors.begin(), errors.end(),
                  [](const std::string& e) { return e.find("the screen 'UI/Shop' is left out") != e.npos; }),
              errors.end());
    Click("Daily Bonus/Panel/Close");
    EXPECT_FALSE(CanClick("Home Screen/Content/Shop"));
    // The counter is a second way into the shop, and its button is still shown; with no shop to
    // open, the click must leave home as it is.
    Click("Home Screen/Content/Coins");
    EXPECT_EQ(Screens().mainScreen(), UIManager::MainScreen::Home) << "never a blank screen";
    EXPECT_TRUE(Screens().homePanel->object().activeInHierarchy());
}

}  // namespace
}  // namespace qv
