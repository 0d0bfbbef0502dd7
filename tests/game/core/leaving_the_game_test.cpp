// Leaving the real game from wherever the player is: the screens close as the game shuts down (the map
// page gives its buttons back to the pool, the shop its skin buttons) and must still find the managers they
// close against. A manager asked for after it has gone says "[Singleton] Instance '...' already destroyed".
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "game/home_game_fixture.h"

namespace qv {
namespace {

class LeavingTheGameTest : public HomeGameFixture {
  protected:
    LeavingTheGameTest() { framesAfterClick = 40; }  // a second for the screens to change
};

TEST_F(LeavingTheGameTest, QuittingFromAnyScreenAsksNoManagerThatHasGone) {
    struct Case {
        const char* screen;
        std::vector<const char*> clicks;  // from home, the day's bonus put away
    };
    const Case cases[] = {
        {"home", {}},
        {"map selection", {"Home Screen/Content/Play"}},
        {"skin shop", {"Home Screen/Content/Shop"}},
        {"lucky wheel", {"Home Screen/Content/Spin"}},
        {"a ride", {"Home Screen/Content/Play", "Map Screen/Play"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.screen);
        std::filesystem::remove_all(profile);
        StartGame({.highestMap = 3});
        ASSERT_TRUE(Click("Daily Bonus/Panel/Close"));
        for (const char* suffix : c.clicks) ASSERT_TRUE(Click(suffix));
        std::vector<std::string> warnings;
        const int sink = Log::AddSink([&](LogLevel level, std::string_view line) {
            if (level >= LogLevel::Warning) warnings.emplace_back(line);
        });
        game.reset();  // the player quits
        Log::RemoveSink(sink);
        for (const std::string& line : warnings)
            EXPECT_EQ(line.find("[Singleton]"), std::string::npos) << line;
    }
}

}  // namespace
}  // namespace qv
