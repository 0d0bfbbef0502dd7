// The coin counter on the real home screen: it waits for the flying coins, then counts from what it shows.
#include <string>
#include <vector>

#include "game/core/gameplay_manager.h"
#include "game/core/pref_keys.h"
#include "game/core/ui_manager.h"
#include "game/rewards/coin_button.h"
#include "game/screens/screens_fixture.h"

namespace qv {
namespace {

class CoinButtonTest : public ScreensFixture {
  protected:
    void SetUp() override {
        prefs->SetInt(PrefKeys::MAP, 30);
        prefs->SetInt(PrefKeys::COIN, 5000);
        StartScreens();
        counter = screens->homePanel->object().GetComponentInChildren<CoinButton>(true);
        ASSERT_NE(counter, nullptr);
    }
    int Showing() const { return std::stoi(counter->coinText->text); }
    // What the counter shows over `seconds`, one reading a frame.
    std::vector<int> Watch(float seconds) {
        std::vector<int> seen;
        for (int frame = 0; frame < static_cast<int>(seconds * 40.0f); ++frame) {
            engine->RunFrames(1);
            seen.push_back(Showing());
        }
        return seen;
    }
    CoinButton* counter = nullptr;
};

TEST_F(CoinButtonTest, ACountWaitsForTheCoinsThenRunsFromTheNumberShown) {
    EXPECT_EQ(Showing(), 5000);
    EXPECT_EQ(CoinButton::currentMoneyBar.Get(), &counter->object());
    gameplay->AddCoin(500);
    for (int v : Watch(CoinButton::COUNT_DELAY - 0.05f)) ASSERT_EQ(v, 5000) << "the coins are still flying";
    std::vector<int> seen = Watch(1.2f);
    EXPECT_EQ(seen.back(), 5500);
    for (size_t i = 0; i < seen.size(); ++i) {
        ASSERT_GE(seen[i], 5000) << "a count starts from the number shown, not below it";
        if (i) {
            ASSERT_GE(seen[i], seen[i - 1]);
        }
    }

    // A purchase counts down to the new balance and never shows less than it.
    gameplay->UseMoney(5300, [] {});
    seen = Watch(CoinButton::COUNT_DELAY + 1.2f);
    EXPECT_EQ(seen.back(), 200);
    for (int v : seen) ASSERT_GE(v, 200) << "no negative balance on the way";
}

}  // namespace
}  // namespace qv
