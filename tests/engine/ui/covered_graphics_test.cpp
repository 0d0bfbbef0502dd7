// Graphics wholly under an opaque graphic drawn after them are left out of the frame: the real home screen
// under the daily bonus popup (its idling rider behind the panel) must look exactly as when everything is
// drawn, with less drawn.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/render/display.h"
#include "engine/render/painter.h"
#include "engine/ui/ui_system.h"
#include "game/core/ui_manager.h"
#include "scenarios/home_game.h"

namespace qv {
namespace {

constexpr int W = 480, H = 270;

struct Picture {
    std::vector<Color> pixels;
    int triangles = 0;
};

// The frame as it stands (no time passes), drawn with or without leaving out what is covered.
Picture Draw(HomeGame& game, bool skipHidden) {
    game.ui().skipHidden = skipHidden;
    game.engine().Frame(0.0f);
    Picture p;
    p.triangles = game.display().painter().stats().triangles;
    for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x) p.pixels.push_back(game.Pixel(x, y));
    return p;
}

int Differing(const Picture& a, const Picture& b) {
    int n = 0;
    for (size_t i = 0; i < a.pixels.size(); ++i) {
        const Color p = a.pixels[i], q = b.pixels[i];
        if (p.r != q.r || p.g != q.g || p.b != q.b) ++n;
    }
    return n;
}

TEST(CoveredGraphics, ThePopupsPanelHidesTheScreenBelowWithoutChangingThePicture) {
    HomeGameOptions options;
    options.highestMap = 6;
    options.width = W;
    options.height = H;
    options.drawing = true;
    HomeGame game(options);
    std::string error;
    ASSERT_TRUE(game.Start(error)) << error;

    // Home alone, its rider in view.
    if (Object* popup = game.screens().dailyBonusPopup.Get()) popup->SetActive(false);
    game.Frames(10);
    EXPECT_EQ(Differing(Draw(game, false), Draw(game, true)), 0);

    game.screens().ShowDailyBonus();
    ASSERT_TRUE(game.screens().dailyBonusPopup && game.screens().dailyBonusPopup->activeInHierarchy());
    game.Frames(60);  // the popup has opened
    const Picture all = Draw(game, false), skipping = Draw(game, true);
    ASSERT_EQ(all.pixels.size(), skipping.pixels.size());
    EXPECT_EQ(Differing(all, skipping), 0);
    EXPECT_LT(skipping.triangles, all.triangles) << "the rider behind the panel is not drawn";
}

}  // namespace
}  // namespace qv
