// Text the game draws for a moment (the ride's countdown popping through its sizes, a running timer) must
// not stay in memory for seconds: what the last frame did not draw is kept only within a small budget.
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/log.h"
#include "engine/render/display.h"
#include "engine/render/painter.h"
#include "scenarios/home_game.h"

namespace qv {
namespace {

TEST(TextMemoryTest, ACountdownAndARunningTimerLeaveLittleBehind) {
    Log::SetStderr(false);
    HomeGameOptions options;
    options.drawing = true;
    options.width = 1280;
    options.height = 720;
    HomeGame game(options);  // a new player: straight into map 1, its card and countdown
    std::string error;
    ASSERT_TRUE(game.Start(error)) << error;
    TextMemory most;
    auto note = [&] {
        const TextMemory now = game.display().painter().textMemory();
        most.lineBytes = std::max(most.lineBytes, now.lineBytes);
        most.fonts = std::max(most.fonts, now.fonts);
    };
    while (game.engine().frameCount() < 240) {
        game.Frame();
        note();
    }
    Log::SetStderr(true);
    EXPECT_GT(most.lineBytes, 0u) << "no text was drawn";
    // A frame of this screen draws well under a megabyte of text; up to 1 MB of idle lines may stay.
    EXPECT_LT(most.lineBytes, size_t{4} << 20);
    // The few sizes on the screen, and a handful more kept in case they come back.
    EXPECT_LE(most.fonts, 16u);
}

}  // namespace
}  // namespace qv
