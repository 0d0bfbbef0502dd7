// The ride HUD at window shapes from a phone held upright to an ultra-wide screen: its driving buttons, its
// timer and star time and its top buttons never overlap and all stay inside the window.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/screens/screens_fixture.h"

namespace qv {
namespace {

struct Shape {
    const char* name;
    Vec2 size;
};

class HudLayoutTest : public ScreensFixture, public ::testing::WithParamInterface<Shape> {
  protected:
    HudLayoutTest() : ScreensFixture(GetParam().size) {}
};

TEST_P(HudLayoutTest, TheDrivingButtonsTimerAndTopButtonsNeverOverlap) {
    StartScreens();  // a new player: straight into map 1's ride
    ASSERT_TRUE(Shown(screens->gameplayPanel));
    Run(0.1f);
    Object& hud = screens->gameplayPanel->object();
    const char* names[] = {"Lean Back",   "Lean Forward", "Brake",      "Gas",      "Timer",
                           "Star Target", "Pause",        "Play Again", "Show Hide"};
    struct Piece {
        std::string name;
        UiBox box;
    };
    std::vector<Piece> pieces;
    for (const char* name : names) {
        Object* o = hud.FindChild(name);
        ASSERT_TRUE(o) << name;
        pieces.push_back({name, o->GetComponent<Rect>()->ScreenBox()});
    }
    const Vec2 window = ui->windowSize();
    for (size_t i = 0; i < pieces.size(); ++i) {
        const UiBox& a = pieces[i].box;
        EXPECT_TRUE(a.x >= 0 && a.y >= 0 && a.x + a.w <= window.x && a.y + a.h <= window.y)
            << pieces[i].name << " leaves the window";
        for (size_t j = i + 1; j < pieces.size(); ++j) {
            const UiBox& b = pieces[j].box;
            const bool apart = a.x + a.w <= b.x || b.x + b.w <= a.x || a.y + a.h <= b.y || b.y + b.h <= a.y;
            EXPECT_TRUE(apart) << pieces[i].name << " overlaps " << pieces[j].name;
        }
    }
    // The driving buttons stay big enough for a thumb: at least a tenth of the window's smaller side.
    const float thumb = std::min(window.x, window.y) / 10.0f;
    for (size_t i = 0; i < 4; ++i) EXPECT_GE(pieces[i].box.w, thumb) << pieces[i].name;
    Screenshot("hud_" + std::string(GetParam().name));
}

INSTANTIATE_TEST_SUITE_P(Windows, HudLayoutTest,
                         ::testing::Values(Shape{"phone_upright", {480, 800}}, Shape{"hd", {1280, 720}},
                                           Shape{"four_by_three", {1024, 768}},
                                           Shape{"ultra_wide", {2560, 1080}}),
                         [](const ::testing::TestParamInfo<Shape>& info) {
                             return std::string(info.param.name);
                         });

}  // namespace
}  // namespace qv
