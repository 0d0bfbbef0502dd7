// Panels on a window held upright take its height: the pause and game-over panels come out filling most of
// an upright phone's screen, and go back to their landscape layout when the window turns.
#include <gtest/gtest.h>

#include "game/screens/screens_fixture.h"
#include "game/screens/upright_layout.h"

namespace qv {
namespace {

class UprightLayoutTest : public ScreensFixture {
  protected:
    UprightLayoutTest() : ScreensFixture({480, 800}) {}

    // The panel's share of the window's width and height.
    Vec2 Share(Object& screen) {
        const UiBox b = screen.FindChild("Panel")->GetComponent<Rect>()->ScreenBox();
        return {b.w / ui->windowSize().x, b.h / ui->windowSize().y};
    }
};

TEST_F(UprightLayoutTest, PanelsTakeTheHeightOfAnUprightWindowAndTurnBackWithIt) {
    StartScreens();  // a new player: straight into map 1's ride
    PastTheIntro();
    screens->gameplayPanel->OnClickPauseBtn();
    Run(0.1f);
    Object& pause = screens->pausePanel->object();
    ASSERT_TRUE(pause.activeInHierarchy());
    EXPECT_GT(Share(pause).x, 0.85f) << "the pause menu uses the width";
    EXPECT_GT(Share(pause).y, 0.6f) << "the pause menu uses the height";
    screens->pausePanel->OnClicktatPauseBtn();
    RxManager::playerDie.Publish(true);
    Run(1.5f);
    Object& gameOver = screens->gameOverPanel->object();
    ASSERT_TRUE(gameOver.activeInHierarchy());
    EXPECT_GT(Share(gameOver).x, 0.85f) << "the game-over panel uses the width";
    EXPECT_GT(Share(gameOver).y, 0.6f) << "the game-over panel uses the height";

    // Turned to landscape: laid out as authored again.
    ui->SetWindowSize({1920, 1080});
    Run(0.1f);
    EXPECT_FALSE(gameOver.GetComponent<UprightLayout>()->upright());
    EXPECT_LT(Share(gameOver).x, 0.6f) << "as on a wide screen";
    EXPECT_LT(Share(gameOver).y, 0.8f);
    // And upright again.
    ui->SetWindowSize({480, 800});
    Run(0.1f);
    EXPECT_GT(Share(gameOver).y, 0.6f);
}

}  // namespace
}  // namespace qv
