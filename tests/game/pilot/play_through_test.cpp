// The whole game played through its real screens: the Home scene as it ships, clicks where the buttons are
// drawn, through the input layer. The faults of the loop between rides that a player met show up here as a
// button that cannot be clicked or a run that cannot go on.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "engine/engine.h"
#include "engine/object.h"
#include "engine/prefs/preference_store.h"
#include "engine/scene.h"
#include "engine/ui/button.h"
#include "game/core/gameplay_manager.h"
#include "game/core/pref_keys.h"
#include "game/core/ui_manager.h"
#include "game/home_game_fixture.h"
#include "game/pilot/play_pilot.h"
#include "game/skins/shop_manager.h"
#include "game/skins/skin_data.h"

namespace qv {
namespace {

class PlayThroughTest : public HomeGameFixture {
  protected:
    PlayThroughTest() { framesAfterClick = 39; }  // a second for the screens to change

    // A returning player: the highest map reached saved before the game starts.
    void SaveHighestMap(int map) {
        PreferenceStore prefs(profile.string());
        prefs.SetInt(PrefKeys::MAP, map);
        prefs.Save();
    }
    void StartGame() {
        HomeGameFixture::StartGame();
        if (!HasFatalFailure()) Frames(10);
    }

    static PlayPilotOptions Pilot(int maps, uint64_t seed = 0x91a7ULL, float whims = 1.0f) {
        PlayPilotOptions options;
        options.maps = maps;
        options.seed = seed;
        options.whims = whims;
        return options;
    }
    PlayReport Play(PlayPilotOptions options, double maxSeconds) {
        PlayPilot pilot(game->engine(), options);
        while (!pilot.done() && game->engine().time().unscaledTime < maxSeconds) {
            pilot.BeforeFrame();
            game->Frame();
        }
        return pilot.report();
    }
};

// Home is where every sitting after the first starts, and where pause, victory and map selection lead back.
TEST_F(PlayThroughTest, HomeCanBeLeftAndComeBackToAsOftenAsAPlayerLikes) {
    SaveHighestMap(3);
    StartGame();
    ASSERT_EQ(UIManager::Instance()->mainScreen(), UIManager::MainScreen::Home);
    EXPECT_FALSE(CanClick("Home Screen/Content/Play")) << "the daily bonus popup covers home";
    Click("Daily Bonus/Panel/Close");
    for (int round = 0; round < 2; ++round) {
        Click("Home Screen/Content/Play");
        EXPECT_EQ(UIManager::Instance()->mainScreen(), UIManager::MainScreen::MapPanel);
        Click("Map Screen/Back");
        ASSERT_EQ(UIManager::Instance()->mainScreen(), UIManager::MainScreen::Home);
        EXPECT_TRUE(CanClick("Home Screen/Content/Play")) << "home came back without its buttons";
    }
    // Into a ride and home again through the pause menu.
    Click("Home Screen/Content/Play");
    Click("Map Screen/Play");
    Frames(40);
    ASSERT_TRUE(CanClick("Gameplay Screen/Pause"));
    Click("Gameplay Screen/Pause");
    EXPECT_FALSE(CanClick("Gameplay Screen/Gas")) << "the pause menu covers the ride's controls";
    Click("Pause Screen/Panel/Home");
    Frames(80);
    EXPECT_TRUE(CanClick("Home Screen/Content/Play")) << "home came back without its buttons";
}

// Maps 10, 25, 45 and 70 are tied to a rescue skin the player lacks; their finish must still lead on.
TEST_F(PlayThroughTest, FinishingTheFirstSkinMapLeadsToTheVictoryScreenAndTheNextMap) {
    SaveHighestMap(10);
    StartGame();
    const PlayReport r = Play(Pilot(1, 1, 0.0f), 300.0);
    EXPECT_TRUE(r.goalReached) << r.failure;
    EXPECT_EQ(r.deadEnds, 0);
    EXPECT_EQ(r.highestMap, 11);
    EXPECT_EQ(r.screens.count("Victory"), 1u);
}

// While riding, the pilot asks about the gas button alone instead of listing every button: through a
// map played from home, on every screen met, asking about one button agrees with the whole list, for
// every button the scene holds (shown, covered or hidden) and for one it does not.
TEST_F(PlayThroughTest, AskingAboutOneButtonAgreesWithTheWholeList) {
    SaveHighestMap(2);
    StartGame();
    PlayPilot pilot(game->engine(), Pilot(1));
    std::set<std::string> screens;
    for (int frame = 0; !pilot.done() && frame < 40 * 120; ++frame) {
        pilot.BeforeFrame();
        game->Frame();
        screens.insert(pilot.ScreenName());
        if (frame % 10 != 0) continue;
        std::vector<Button*> all;
        for (auto& root : game->engine().FindScene("Home")->roots()) root->GetComponentsInChildren(all, true);
        std::vector<std::string> asked = {"Gameplay Screen/Gas", "No Such Screen/Gas"};
        for (Button* b : all) asked.push_back(b->object().name());
        for (const std::string& suffix : asked)
            ASSERT_EQ(CanPressButton(game->engine(), suffix), CanClick(suffix))
                << "'" << suffix << "' on " << pilot.ScreenName() << " at frame " << frame;
    }
    EXPECT_TRUE(pilot.report().goalReached) << pilot.report().failure;
    EXPECT_TRUE(screens.count("Gameplay")) << "the ride was looked at";
}

// A skin the player owns and has not ridden yet is tapped in MY SKINS, and the next map is ridden on it.
TEST_F(PlayThroughTest, AnOwnedSkinNotRiddenYetIsChosenInTheShopAndRidden) {
    SaveHighestMap(5);
    StartGame();
    Click("Daily Bonus/Panel/Close");
    ShopManager* shop = ShopManager::Instance();
    const int skin = GameplayManager::Instance()->skinData->coinSkin.at(0).skinID;
    shop->UnlockSkin(skin, false);
    shop->SetCurrentSkinSelect(0);
    Click("Home Screen/Content/Shop");
    ASSERT_TRUE(CanClick("Tabs/Owned Tab")) << "the shop opens";
    const PlayReport r = Play(Pilot(1, 5, 0.0f), 300.0);
    EXPECT_TRUE(r.goalReached) << r.failure;
    EXPECT_EQ(r.skinsChosen, 1);
    EXPECT_EQ(r.ridesOnChosenSkin, 1) << "the next map is ridden on it";
    EXPECT_NE(shop->GetSkinIdCurrent(), 0);
}

// The pilot itself: a screen with nothing to click is reported as a dead end, naming what is up.
TEST_F(PlayThroughTest, AScreenWithNothingToClickIsADeadEndThatSaysWhatWasUp) {
    SaveHighestMap(3);
    StartGame();
    Click("Daily Bonus/Panel/Close");
    ASSERT_TRUE(CanClick("Home Screen/Content/Play"));
    // Home as the fault left it: sky and ground, no buttons.
    UIManager::Instance()->homePanel->homePanel->SetActive(false);
    const PlayReport r = Play(Pilot(0), 120.0);
    EXPECT_FALSE(r.goalReached);
    EXPECT_EQ(r.deadEnds, 1);
    EXPECT_NE(r.failure.find("dead end"), std::string::npos) << r.failure;
    EXPECT_NE(r.failure.find("screen Home"), std::string::npos) << r.failure;
    EXPECT_NE(r.failure.find("buttons that can be clicked: none"), std::string::npos) << r.failure;
}

// A new player lands in map 1 and plays on through the screens: rides, victories, the next maps.
TEST_F(PlayThroughTest, ANewPlayerPlaysTheFirstMapsThroughTheScreens) {
    StartGame();
    const PlayReport r = Play(Pilot(3, 7), 600.0);
    EXPECT_TRUE(r.goalReached) << r.failure;
    EXPECT_EQ(r.mapsFinished, 3);
    EXPECT_EQ(r.highestMap, 4);
    EXPECT_GT(r.coins, 0);
    EXPECT_GE(r.screens.count("Gameplay"), 1u);
    EXPECT_GE(r.screens.count("Victory"), 1u);
    // The free spin and the day's spin are taken, and the gift boxes looked at, through their screens.
    EXPECT_GE(r.wheelSpins, 2);
    EXPECT_GE(r.giftBoxesOpened, 1);
    EXPECT_GE(r.giftVideos, 1);
}

}  // namespace
}  // namespace qv
