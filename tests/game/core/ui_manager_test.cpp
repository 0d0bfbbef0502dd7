/*
 * Drives UIManager mostly by publishing on RxManager channels and checks which main screen is up,
 * what is paid and which events are logged. SetUp starts a game first, then fixes the star rewards
 * and the victory delay on the manager, so that the expected sums and times are known. Tests let
 * time pass with Run, and the delay and the input block are measured against it.
 */
#include "game/core/ui_manager.h"

#include "game/core/rx_manager.h"
#include "game/maps/map_manager.h"
#include "game/ride_fixture.h"

namespace qv {
namespace {

class UIManagerTest : public RideFixture {
  protected:
    void SetUp() override {
        StartGame();
        ui = UIManager::Instance();
        ui->CoinIfWin1Star = 10, ui->CoinIfWin2Star = 20, ui->CoinIfWin3Star = 30;
        ui->timeDelayWin = 1.0f;
    }
    UIManager* ui = nullptr;
};

TEST_F(UIManagerTest, TheVictorySequencePaysByStarsAfterTheDelay) {
    struct Case {
        int stars;
        int coins;
        const char* trigger;
        float wait;
    };
    for (Case c :
         {Case{3, 30, "Get3Star", 1.5f}, Case{2, 20, "Get2Star", 1.0f}, Case{0, 0, "Get0Star", 0.3f}}) {
        SCOPED_TRACE(c.trigger);
        // Each victory removes the map, so the later cases have to load one again.
        if (!gameplay->map()) gameplay->LoadMapAt(1);
        // A Ref turns false when its object is destroyed, so it can still be tested after the map
        // has gone.
        Ref<Object> map = gameplay->map()->object().ref();
        const int before = gameplay->Money();
        RxManager::showStar.Publish(c.stars);
        RxManager::playerWin.Publish(true);
        EXPECT_TRUE(ui->isWin);
        // With the delay at 1.0 s, the map must still stand at 0.9 s and be gone at 1.05 s.
        Run(0.9f);
        EXPECT_TRUE(map) << "the map went before the delay";
        Run(0.15f);
        EXPECT_FALSE(map);
        EXPECT_EQ(ui->mainScreen(), UIManager::MainScreen::Victory);
        EXPECT_EQ(gameplay->Money(), before + c.coins);
        EXPECT_EQ(ui->victoryTrigger(), c.trigger);
        EXPECT_TRUE(ui->inputBlocked());
        // The block lasts longer the more stars are shown, and must be over by the case's wait
        // plus 0.05 s.
        Run(c.wait + 0.05f);
        EXPECT_FALSE(ui->inputBlocked());

        // The doubled coins need a video; there is none.
        ui->OnClickX2CoinIfWin();
        EXPECT_EQ(gameplay->Money(), before + c.coins);
    }
}

TEST_F(UIManagerTest, ACrashOpensGameOverOnceAndNeverAfterTheFinish) {
    RxManager::playerDie.Publish(true);
    RxManager::playerDie.Publish(true);
    EXPECT_EQ(ui->mainScreen(), UIManager::MainScreen::GameOver);
    EXPECT_EQ(Events("Lv_1_Fail"), (std::vector<std::string>{R"(Lv_1_Fail {"CheckPoint":0})"}));

    gameplay->Revive();
    EXPECT_EQ(ui->mainScreen(), UIManager::MainScreen::Gameplay);
    // Set by hand in place of a real finish. The crash that follows must change neither the screen
    // nor the number of logged failures.
    ui->isWin = true;  // the finish line was crossed
    RxManager::playerDie.Publish(true);
    EXPECT_EQ(ui->mainScreen(), UIManager::MainScreen::Gameplay);
    EXPECT_EQ(Events("Lv_1_Fail").size(), 1u);
}

TEST_F(UIManagerTest, PauseOpensOverTheRideAndTheShopSurvivesHideAll) {
    RxManager::clickPause.Publish(true);
    EXPECT_TRUE(ui->pauseShown());
    EXPECT_EQ(ui->mainScreen(), UIManager::MainScreen::Gameplay);
    RxManager::clickShopButton.Publish(true);
    EXPECT_EQ(ui->mainScreen(), UIManager::MainScreen::Gameplay) << "no shop: the screen in view stays";
    EXPECT_TRUE(ui->pauseShown());
    Object* shop = ui->scene().CreateObject("Shop");
    // Hidden before the panel is attached, so that finding it active later shows the click opened
    // it.
    shop->SetActive(false);
    ui->shopPanel = shop->AddComponent<ShopPanel>()->refAs<ShopPanel>();
    RxManager::clickShopButton.Publish(true);
    EXPECT_EQ(ui->mainScreen(), UIManager::MainScreen::Shop);
    EXPECT_TRUE(shop->activeSelf());
    // DeactiveUI leaves the shop open; it takes the switch to another main screen, here Home, to
    // close it.
    ui->DeactiveUI();
    EXPECT_EQ(ui->mainScreen(), UIManager::MainScreen::Shop);
    ui->ShowHome();
    EXPECT_EQ(ui->mainScreen(), UIManager::MainScreen::Home);
    EXPECT_FALSE(shop->activeSelf()) << "one screen at a time";
}

}  // namespace
}  // namespace qv
