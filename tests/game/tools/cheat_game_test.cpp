// The testers' panel: never in a normal start; with --cheats on the home screen, where its button and its
// map field act on the saved state as the game's own operations do.
#include <gtest/gtest.h>

#include <string>

#include "engine/data/resources.h"
#include "engine/scene.h"
#include "engine/ui/input_field.h"
#include "engine/ui/rect.h"
#include "engine/ui/ui_system.h"
#include "game/core/gameplay_manager.h"
#include "game/home_game_fixture.h"
#include "game/pilot/screen_buttons.h"
#include "game/skins/shop_manager.h"
#include "game/skins/skin_data.h"
#include "game/tools/cheat_game.h"

namespace qv {
namespace {

TEST(CheatGameTest, MapFieldReadsAStrictWholeNumberClampedToTheMaps) {
    struct Case {
        const char* text;
        bool read;
        int map;
    };
    // A number that is read is clamped to 1 to 80, so 200 gives 80 and -5 gives 1. The limits of a
    // 32-bit int are still read and clamped, while 2147483648, one past the top, is refused like
    // text. Spaces around a number are accepted, anything else beside it is not.
    for (const Case& c :
         {Case{"12", true, 12}, Case{"  7 ", true, 7}, Case{"+3", true, 3}, Case{"200", true, 80},
          Case{"-5", true, 1}, Case{"0", true, 1}, Case{"80", true, 80}, Case{"2147483647", true, 80},
          Case{"-2147483648", true, 1}, Case{"2147483648", false, 0}, Case{"", false, 0},
          Case{"  ", false, 0}, Case{"abc", false, 0}, Case{"12a", false, 0}, Case{"1 2", false, 0},
          Case{"-", false, 0}, Case{"1.5", false, 0}, Case{"0x10", false, 0}}) {
        SCOPED_TRACE(c.text);
        int map = -99;
        EXPECT_EQ(CheatGame::ParseMap(c.text, map), c.read);
        // The map is compared for accepted text only; what a refusal leaves in it is not part of
        // the test.
        if (c.read) {
            EXPECT_EQ(map, c.map);
        }
    }
}

class CheatPanelTest : public HomeGameFixture {
  protected:
    // Matches `part` anywhere in a button's path, so a button is found by the name of any object
    // above it.
    static bool AnyButtonOn(Engine& engine, const std::string& part) {
        for (const ScreenButton& b : PressableButtons(engine))
            if (b.path.find(part) != std::string::npos) return true;
        return false;
    }
};

TEST_F(CheatPanelTest, ANormalStartHasNoPanelAnywhere) {
    StartGame({.highestMap = 3});
    game->Seconds(0.5);
    // Three separate checks: no component even among inactive objects, no screen data loaded, and
    // no button to press. A panel that was built but hidden would pass the last one alone.
    EXPECT_EQ(game->home().FindComponent<CheatGame>(true), nullptr);
    EXPECT_FALSE(Resources::Of(game->engine()).IsLoaded("UI/Cheat"));
    EXPECT_FALSE(AnyButtonOn(game->engine(), "Cheat"));
}

TEST_F(CheatPanelTest, WithCheatsTheHomeScreenUnlocksEverySkinAndSetsTheMap) {
    StartGame({.highestMap = 3, .cheats = true});
    game->Seconds(0.5);
    auto buttons = PressableButtons(game->engine());
    // The popup is closed if it is there. `close` points into `buttons`, so it is used up before
    // the list is taken again, and the new list describes the screen without the popup.
    if (const ScreenButton* close = FindButton(buttons, "Daily Bonus/Panel/Close")) {
        ClickAt(close->at);
        game->Seconds(0.3);
        buttons = PressableButtons(game->engine());
    }
    const ScreenButton* skins = FindButton(buttons, "Home Screen/Cheat Panel/All Skins");
    ASSERT_NE(skins, nullptr);
    ClickAt(skins->at);
    ClickAt(skins->at);  // twice changes nothing more

    const SkinData& catalogue = *game->gameplay().skinData;
    ASSERT_FALSE(catalogue.rescueSkin.empty());
    ShopManager& shop = *ShopManager::Instance();
    for (const auto& s : catalogue.coinSkin) EXPECT_TRUE(shop.IsOwnSkin(s.skinID)) << s.skinID;
    for (const auto& s : catalogue.premiumSkin) EXPECT_TRUE(shop.IsOwnSkin(s.skinID)) << s.skinID;
    for (const auto& s : catalogue.rescueSkin) EXPECT_TRUE(shop.IsOwnSkin(s.skinID)) << s.skinID;
    // The button also changes the ridden skin, which ends up as the last rescue skin of the
    // catalogue.
    EXPECT_EQ(shop.GetSkinIdCurrent(), catalogue.rescueSkin.back().skinID);

    // The map field: a tester taps it, clears it, types and confirms; bad text changes nothing.
    InputField* field = game->home().FindComponent<CheatGame>(true)->inputMap.Get();
    ASSERT_NE(field, nullptr);
    // Types into the field as a tester would. The assertions inside return from the lambda alone;
    // the map checks after each call then show the failure.
    auto type = [&](const std::string& text) {
        game->Seconds(0.2);
        // The purchases announced their skins; the popup goes first.
        const std::vector<ScreenButton> buttons = PressableButtons(game->engine());
        if (const ScreenButton* close = FindButton(buttons, "New Skin/Panel/Close")) ClickAt(close->at);
        const Vec2 at = field->object().GetComponent<Rect>()->ScreenBox().center();
        // The hit test proves that nothing lies over the field; otherwise the click would go
        // elsewhere and the typing be lost.
        ASSERT_EQ(game->ui().HandlerAt(at), field) << "the field is where the tester taps";
        game->Click(at);
        ASSERT_TRUE(field->isFocused());
        // More presses than any text typed here has characters, so the field is empty whatever it
        // held.
        for (size_t i = 0; i < 16; ++i) game->Tap(Key::Backspace);
        game->input().TextInput(text);
        // A frame between the text and Enter lets the field take the text in before it is
        // confirmed.
        game->Frame();
        game->Tap(Key::Enter);
    };
    type("200");
    EXPECT_EQ(game->gameplay().Map(), 80);
    type("12");
    EXPECT_EQ(game->gameplay().Map(), 12);
    // The refused text must leave the 12 from the step before, which is why that value is set
    // first.
    type("twelve");
    EXPECT_EQ(game->gameplay().Map(), 12);
    type("0");
    EXPECT_EQ(game->gameplay().Map(), 1) << "there is no map 0 to save";
}

}  // namespace
}  // namespace qv
