// A window redraws only the part of a frame that differs from the last one. The headless twin can do the
// same: the real home screen (its rider idling, the screens sliding in and out), drawn that way, must show
// exactly the pictures drawn whole.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/render/display.h"
#include "engine/render/painter.h"
#include "scenarios/home_game.h"

namespace qv {
namespace {

constexpr int W = 480, H = 270;

// The frames after each step of a short visit: home idling, the map pages and back. `inPart`: how many of
// them were drawn only where they changed.
std::vector<std::vector<Color>> Visit(bool changesOnly, int* inPart = nullptr) {
    HomeGameOptions options;
    options.highestMap = 12;
    options.width = W;
    options.height = H;
    options.drawing = true;
    options.drawChangesOnly = changesOnly;
    HomeGame game(options);
    std::string error;
    EXPECT_TRUE(game.Start(error)) << error;
    std::vector<std::vector<Color>> frames;
    auto keep = [&] {
        std::vector<Color> pixels;
        pixels.reserve(static_cast<size_t>(W) * H);
        for (int y = 0; y < H; ++y)
            for (int x = 0; x < W; ++x) pixels.push_back(game.Pixel(x, y));
        frames.push_back(std::move(pixels));
        const int64_t redrawn = game.display().painter().stats().redrawnPixels;
        if (inPart && redrawn > 0 && redrawn < static_cast<int64_t>(W) * H) ++*inPart;
    };
    for (int i = 0; i < 3; ++i) {
        game.Frames(7);
        keep();
    }
    game.Tap(Key::Enter);  // the focused button, whichever screen is up
    for (int i = 0; i < 3; ++i) {
        game.Frames(9);
        keep();
    }
    return frames;
}

TEST(ChangedFrames, DrawingOnlyWhatChangedShowsTheSamePicturesAsDrawingWhole) {
    int inPart = 0;
    const auto whole = Visit(false), changed = Visit(true, &inPart);
    // The idle home screen's pulsing buttons and breathing rider are a few small places apart.
    EXPECT_GE(inPart, 3) << "the idle home screen is drawn only where it changes";
    ASSERT_EQ(whole.size(), changed.size());
    for (size_t f = 0; f < whole.size(); ++f) {
        int differing = 0, first = -1;
        for (size_t i = 0; i < whole[f].size(); ++i) {
            const Color a = whole[f][i], b = changed[f][i];
            if (a.r != b.r || a.g != b.g || a.b != b.b) {
                if (first < 0) first = static_cast<int>(i);
                ++differing;
            }
        }
        EXPECT_EQ(differing, 0) << "frame " << f << ": first at " << first % W << "," << first / W;
    }
}

}  // namespace
}  // namespace qv
