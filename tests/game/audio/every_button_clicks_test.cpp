// Every button of every screen of the shipped game clicks, once, by the one rule that gives each Button an
// AudioClickButton; the ride's pedals, held rather than clicked, are left out by their template.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "engine/log.h"
#include "engine/object.h"
#include "engine/scene.h"
#include "engine/ui/button.h"
#include "game/audio/audio_click_button.h"
#include "scenarios/home_game.h"

namespace qv {
namespace {

TEST(EveryButtonClicksTest, EachButtonOfTheHomeSceneHasOneClickButThePedals) {
    Log::SetStderr(false);
    HomeGame game({.highestMap = 3});
    std::string error;
    ASSERT_TRUE(game.Start(error)) << error;
    const std::set<std::string> pedals = {"Gas", "Brake", "Lean Back", "Lean Forward"};
    int buttons = 0;
    for (Button* button : game.home().FindComponents<Button>(true)) {
        std::vector<AudioClickButton*> clicks;
        for (auto& c : button->object().components())
            if (auto* click = dynamic_cast<AudioClickButton*>(c.get())) clicks.push_back(click);
        const bool pedal = pedals.count(button->object().name()) != 0;
        EXPECT_EQ(clicks.size(), pedal ? 0u : 1u) << button->object().name();
        ++buttons;
    }
    EXPECT_GT(buttons, 40);
    Log::SetStderr(true);
}

}  // namespace
}  // namespace qv
