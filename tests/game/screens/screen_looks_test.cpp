// Every screen drawn headless in two window shapes: each button and label of a shown screen lies inside the
// window (anchors keep the layout on screen), and the frames are written for a look when QV_SCREENSHOT_DIR
// is set.
#include <gtest/gtest.h>

#include "game/core/pref_keys.h"
#include "game/screens/screens_fixture.h"

namespace qv {
namespace {

struct Shape {
    const char* name;
    Vec2 size;
};

class ScreenLooksTest : public ScreensFixture, public ::testing::WithParamInterface<Shape> {
  protected:
    ScreenLooksTest() : ScreensFixture(GetParam().size) {}

    void ExpectInsideWindow(Object& screen) {
        std::vector<Button*> buttons;
        screen.GetComponentsInChildren(buttons);
        std::vector<Text*> texts;
        screen.GetComponentsInChildren(texts);
        const Vec2 w = ui->windowSize();
        auto inside = [&](Component* c) {
            UiBox b = c->object().GetComponent<Rect>()->ScreenBox();
            EXPECT_TRUE(b.x >= -1 && b.y >= -1 && b.x + b.w <= w.x + 1 && b.y + b.h <= w.y + 1)
                << screen.name() << "/" << c->object().name() << " leaves the " << w.x << "x" << w.y
                << " window";
        };
        for (Button* b : buttons) inside(b);
        for (Text* t : texts) inside(t);
    }
    void Look(Object& screen, const std::string& name) {
        ExpectInsideWindow(screen);
        Screenshot(name + "_" + GetParam().name);
    }
};

TEST_P(ScreenLooksTest, EveryScreenStaysInsideTheWindow) {
    prefs->SetInt(PrefKeys::MAP, 16);
    prefs->SetInt(PrefKeys::COIN, 12345);
    prefs->SetInt(PrefKeys::StarAtMapKey(16), 2);
    StartScreens();
    ASSERT_TRUE(screens->homePanel) << "the home screen did not load";
    Look(screens->homePanel->object(), "home");

    screens->ShowMapPanel();
    Run(0.1f);
    Look(screens->mapPanel->object(), "map_select");

    gameplay->LoadMapAt(7);
    Run(0.2f);
    RxManager::startMove.Publish(true);
    Run(1.0f);
    RxManager::flip.Publish(2);
    Run(0.3f);
    Look(screens->gameplayPanel->object(), "gameplay");

    screens->gameplayPanel->OnClickPauseBtn();
    Run(0.1f);
    Look(screens->pausePanel->object(), "pause");
    screens->pausePanel->OnClicktatPauseBtn();

    RxManager::playerDie.Publish(true);
    Run(0.1f);
    Look(screens->gameOverPanel->object(), "game_over");
    screens->gameOverPanel->OnClickReviveBtn();
    RxManager::ActionNotice.Publish("Video Ads are unvailable at the moment");

    RxManager::timeGet1Star.Publish(60);
    RxManager::timeGet2Star.Publish(45);
    RxManager::timeGet3Star.Publish(30);
    RxManager::checkStar.Publish(28.5f);
    RxManager::showStar.Publish(3);
    RxManager::showBestTimeAtMap.Publish(7);
    RxManager::playerWin.Publish(true);
    Run(screens->timeDelayWin + 2.5f);
    Look(screens->winnerPanel->object(), "victory");

    screens->ShowSpinPanel();
    Run(0.1f);
    Look(*screens->spinpanel, "lucky_wheel");
    screens->ShowGiftPanel();
    Run(0.1f);
    Look(*screens->giftPanel, "gift_boxes");
}

INSTANTIATE_TEST_SUITE_P(Windows, ScreenLooksTest,
                         ::testing::Values(Shape{"1920x1080", {1920, 1080}}, Shape{"1280x720", {1280, 720}},
                                           Shape{"1440x1080", {1440, 1080}}),
                         [](const auto& info) {
                             return std::string("w") + std::to_string(static_cast<int>(info.param.size.x));
                         });

}  // namespace
}  // namespace qv
