// A window redraws only the part of a frame that differs from the last one. The headless twin can do the
// same: the real home screen (its buttons pulsing, the screens sliding in and out), drawn that way, must show
// exactly the pictures drawn whole, frame for frame.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "engine/render/display.h"
#include "engine/render/painter.h"
#include "scenarios/home_game.h"

namespace qv {
namespace {

constexpr int W = 480, H = 270;
constexpr int IDLE_FRAMES = 120;    // three seconds on the idle home screen
constexpr int LEAVING_FRAMES = 40;  // a second of the next screen sliding in after the play button

// Every frame of a short visit, one hash a row: three seconds of the idle home screen, then the focused
// button and a second of what it opens. `inPart`: how many of them were drawn only where they changed.
std::vector<uint64_t> Visit(bool changesOnly, int* inPart = nullptr) {
    HomeGameOptions options;
    options.highestMap = 12;
    options.width = W;
    options.height = H;
    options.drawing = true;
    options.drawChangesOnly = changesOnly;
    HomeGame game(options);
    std::string error;
    EXPECT_TRUE(game.Start(error)) << error;
    std::vector<uint64_t> rows;
    rows.reserve(static_cast<size_t>(IDLE_FRAMES + LEAVING_FRAMES) * H);
    auto frame = [&] {
        game.Frame();
        for (int y = 0; y < H; ++y) {
            uint64_t hash = 1469598103934665603ULL;
            for (int x = 0; x < W; ++x) {
                const Color c = game.Pixel(x, y);
                const float channels[3] = {c.r, c.g, c.b};
                uint32_t bits[3];
                std::memcpy(bits, channels, sizeof bits);
                for (uint32_t b : bits) hash = (hash ^ b) * 1099511628211ULL;
            }
            rows.push_back(hash);
        }
        const int64_t redrawn = game.display().painter().stats().redrawnPixels;
        if (inPart && redrawn > 0 && redrawn < static_cast<int64_t>(W) * H) ++*inPart;
    };
    for (int i = 0; i < IDLE_FRAMES; ++i) frame();
    game.Tap(Key::Enter);  // the focused button, whichever screen is up
    for (int i = 0; i < LEAVING_FRAMES; ++i) frame();
    return rows;
}

TEST(ChangedFrames, EveryFrameDrawnOnlyWhereItChangedIsTheFrameDrawnWhole) {
    int inPart = 0;
    const auto whole = Visit(false), changed = Visit(true, &inPart);
    // The idle home screen's pulsing buttons are a few small places apart: nearly all its frames.
    EXPECT_GE(inPart, IDLE_FRAMES * 3 / 4) << "the idle home screen is drawn only where it changes";
    ASSERT_EQ(whole.size(), changed.size());
    int differing = 0;
    for (size_t i = 0; i < whole.size(); ++i)
        if (whole[i] != changed[i] && differing++ < 5)
            ADD_FAILURE() << "frame " << i / H << " differs at row " << i % H;
    EXPECT_EQ(differing, 0) << "rows of frames";
}

}  // namespace
}  // namespace qv
