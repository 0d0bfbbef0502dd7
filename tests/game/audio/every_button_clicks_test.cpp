// Every button of every screen of the shipped game clicks, once, by the one rule that gives each Button an
// AudioClickButton; the ride's pedals, held rather than clicked, are left out by their template.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "engine/component_registry.h"
#include "engine/data/resources.h"
#include "engine/engine.h"
#include "engine/log.h"
#include "engine/object.h"
#include "engine/scene.h"
#include "engine/ui/button.h"
#include "game/audio/audio_click_button.h"
#include "game/game_components.h"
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

// The rule itself, on a small screen: a plain button gains its click, a button that already has one keeps
// just that one, and "companions": false leaves a button silent.
TEST(EveryButtonClicksTest, TheRuleAddsOneClickUnlessTheTemplateSaysNo) {
    RegisterEngineComponents(ComponentRegistry::Global());
    RegisterGameComponents(ComponentRegistry::Global());
    const auto file = std::filesystem::temp_directory_path() /
                      ("quorvane-companions-" + std::to_string(::getpid()) + ".json");
    std::ofstream(file) << R"({"version": 1, "name": "Screen", "children": [
        {"name": "Plain", "components": [{"type": "Button"}]},
        {"name": "Listed", "components": [{"type": "AudioClickButton"}, {"type": "Button"}]},
        {"name": "Pedal", "components": [{"type": "Button", "companions": false}]},
        {"name": "Label", "components": [{"type": "Text"}]}]})";
    Engine engine;
    DataError error;
    auto screen = Resources::Of(engine).LoadFile(file.string(), &error);
    std::filesystem::remove(file);
    ASSERT_TRUE(screen) << error.ToString();
    Object* root = screen->Instantiate(engine.CreateScene("Home"));
    ASSERT_NE(root, nullptr);
    auto clicks = [&](const char* name) {
        int n = 0;
        for (auto& c : root->FindChild(name)->components())
            n += dynamic_cast<AudioClickButton*>(c.get()) != nullptr;
        return n;
    };
    EXPECT_EQ(clicks("Plain"), 1);
    EXPECT_EQ(clicks("Listed"), 1);
    EXPECT_EQ(clicks("Pedal"), 0);
    EXPECT_EQ(clicks("Label"), 0);
}

}  // namespace
}  // namespace qv
