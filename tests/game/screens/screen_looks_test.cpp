// Every screen drawn headless in wide, 4:3 and upright window shapes: each button and label of a shown screen
// lies inside the window (anchors keep the layout on screen), no two of them cover each other, and the frames
// are written for a look when QV_SCREENSHOT_DIR is set.
#include <gtest/gtest.h>

#include <algorithm>

#include "game/core/pref_keys.h"
#include "game/replay/replay_director.h"
#include "game/screens/reward_reel_screen.h"
#include "game/screens/screens_fixture.h"
#include "game/skins/skin_data.h"

namespace qv {
namespace {

struct Shape {
    const char* name;
    Vec2 size;
};

class ScreenLooksTest : public ScreensFixture, public ::testing::WithParamInterface<Shape> {
  protected:
    ScreenLooksTest() : ScreensFixture(GetParam().size) { extraScreens = {"UI/Reel"}; }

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
    // Buttons and labels that are not one inside the other must not cover each other: a title under the coin
    // counter, a button half under a panel's neighbour.
    void ExpectNothingOverlaps(Object& screen) {
        std::vector<Component*> parts;
        std::vector<Button*> buttons;
        screen.GetComponentsInChildren(buttons);
        std::vector<Text*> texts;
        screen.GetComponentsInChildren(texts);
        for (Button* b : buttons) parts.push_back(b);
        for (Text* t : texts)
            if (!t->text.empty()) parts.push_back(t);
        auto nested = [](const Object& a, const Object& b) {
            for (const Object* o = &b; o; o = o->parent())
                if (o == &a) return true;
            return false;
        };
        for (size_t i = 0; i < parts.size(); ++i)
            for (size_t j = i + 1; j < parts.size(); ++j) {
                const Object& a = parts[i]->object();
                const Object& b = parts[j]->object();
                if (nested(a, b) || nested(b, a)) continue;
                // Labels of one group (a banner's two lines) are set together by design.
                const bool labels = dynamic_cast<Text*>(parts[i]) && dynamic_cast<Text*>(parts[j]);
                if (labels && a.parent() == b.parent()) continue;
                const UiBox p = a.GetComponent<Rect>()->ScreenBox();
                const UiBox q = b.GetComponent<Rect>()->ScreenBox();
                const float w = std::min(p.x + p.w, q.x + q.w) - std::max(p.x, q.x);
                const float h = std::min(p.y + p.h, q.y + q.h) - std::max(p.y, q.y);
                EXPECT_FALSE(w > 2 && h > 2)
                    << screen.name() << ": " << a.name() << " and " << b.name() << " overlap in the "
                    << ui->windowSize().x << "x" << ui->windowSize().y << " window";
            }
    }
    void Look(Object& screen, const std::string& name) {
        ExpectInsideWindow(screen);
        ExpectNothingOverlaps(screen);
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
    PastTheIntro();  // the ride's card stands over the HUD only until the go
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
    Run(1.5f);  // the panel comes in after the wipe-out has shown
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
    screens->ShowShopPanel(0);
    Run(0.1f);
    ASSERT_TRUE(screens->shopPanel) << "the shop did not load";
    Look(screens->shopPanel->object(), "shop");
    screens->ShowHome();

    // The popups over the home screen and the finish.
    screens->ShowDailyBonus();
    Run(0.1f);
    ASSERT_TRUE(screens->dailyBonusPopup) << "the daily bonus did not load";
    Look(*screens->dailyBonusPopup, "daily_bonus");
    screens->dailyBonusPopup->SetActive(false);
    // A rescue skin is got by video, a coin skin tried or bought: two sets of buttons.
    for (int map : {10, 0}) {
        screens->ActiveGetSkinPanel(gameplay->skinData->GetSkinUnlockByLevel(map));
        Run(map ? 2.2f : 0.1f);  // until "continue" has come in (once: it sits in one place)
        ASSERT_TRUE(screens->getSkinPanel) << "the skin offer did not load";
        Look(*screens->getSkinPanel, map ? "skin_offer_rescue" : "skin_offer_coin");
        screens->getSkinPanel->SetActive(false);
    }
    screens->ActiveNewSkinPanel(true, 9);
    Run(0.1f);
    ASSERT_TRUE(screens->newSkinPanel) << "the new-skin popup did not load";
    Look(*screens->newSkinPanel, "new_skin");
    screens->ActiveNewSkinPanel(false, 9);

    // The screens over a ride watched again and over a reward reel.
    ReplayDirector* replay = home->FindComponent<ReplayDirector>(true);
    ASSERT_TRUE(replay) << "the replay screen did not load";
    replay->object().SetActive(true);
    if (Text* t = replay->textTitle.Get()) t->text = "REPLAY - MAP 16";
    Run(0.1f);
    Look(replay->object(), "replay");
    replay->object().SetActive(false);
    RewardReelScreen* reel = home->FindComponent<RewardReelScreen>(true);
    ASSERT_TRUE(reel) << "the reel screen did not load";
    reel->Play({17, "Map 17", "42 pieces in its first stretch, three stars under 40 s"}, 10.0f, nullptr,
               [](bool) {});
    Run(0.1f);
    Look(reel->object(), "reel");
    reel->OnClickClose();
}

INSTANTIATE_TEST_SUITE_P(Windows, ScreenLooksTest,
                         ::testing::Values(Shape{"1920x1080", {1920, 1080}}, Shape{"1280x720", {1280, 720}},
                                           Shape{"1440x1080", {1440, 1080}}, Shape{"2560x1080", {2560, 1080}},
                                           Shape{"480x800", {480, 800}}, Shape{"720x1280", {720, 1280}},
                                           Shape{"900x1000", {900, 1000}}),
                         [](const auto& info) { return std::string("w") + info.param.name; });

}  // namespace
}  // namespace qv
