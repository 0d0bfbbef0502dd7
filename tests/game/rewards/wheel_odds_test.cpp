// The lucky wheel's draw against its weights, and the weight rules at their edges.
#include "game/rewards/wheel_odds.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "engine/random.h"

namespace qv {
namespace {

std::vector<RewardData> Slots(const std::vector<float>& rates) {
    std::vector<RewardData> slots;
    for (float r : rates) slots.push_back({RewardType::Coin, SkinType::CoinSkin, 100, r});
    return slots;
}

TEST(WheelOdds, DrawsEachSlotAsOftenAsItsWeightSays) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const std::vector<std::vector<float>> tables = {
        {10, 0, 10},        // a slot of weight 0 is never drawn
        {1, 2, 3, 4},       //
        {0.5f, -3, 0.5f},   // a negative weight counts as 0
        {nan, 7, 0, 0},     // so does one that is not a number
        {0, 0, 0, 0.001f},  // the only slot left always wins
    };
    constexpr int DRAWS = 40000;
    for (const auto& rates : tables) {
        const auto slots = Slots(rates);
        Random random(0x77);
        std::vector<int> hits(rates.size(), 0);
        for (int i = 0; i < DRAWS; ++i) {
            const int slot = WheelOdds::Draw(slots, random.Value());
            ASSERT_GE(slot, 0);
            ++hits[slot];
        }
        const float total = WheelOdds::Total(slots);
        for (size_t s = 0; s < rates.size(); ++s) {
            const float weight = WheelOdds::Weight(slots[s]);
            SCOPED_TRACE("table of " + std::to_string(rates.size()) + ", slot " + std::to_string(s));
            if (weight == 0.0f) {
                EXPECT_EQ(hits[s], 0);
                continue;
            }
            const double expected = weight / total;
            EXPECT_NEAR(hits[s] / double(DRAWS), expected, 0.015);
        }
    }
}

TEST(WheelOdds, WeightsNeverGoNegativeAndAnEmptyTableCannotBeDrawn) {
    // The top of [0, 1) lands on the last slot that can win, never past the end or on a dead slot.
    EXPECT_EQ(WheelOdds::Draw(Slots({2, 3, 0}), std::nextafter(1.0f, 0.0f)), 1);
    EXPECT_EQ(WheelOdds::Draw(Slots({2, 3, 0}), 0.0f), 0);
    EXPECT_EQ(WheelOdds::Draw(Slots({0, 0}), 0.5f), -1);
    EXPECT_EQ(WheelOdds::Draw(Slots({-1, -5}), 0.5f), -1);
    EXPECT_EQ(WheelOdds::Draw({}, 0.5f), -1);

    struct Case {
        float before, after;
    };
    for (Case c : {Case{10, 9}, Case{1, 0}, Case{0.4f, 0}, Case{0, 0}, Case{-2, 0}}) {
        RewardData slot{RewardType::Coin, SkinType::CoinSkin, 10, c.before};
        WheelOdds::LowerAfterWin(slot);
        EXPECT_EQ(slot.rate, c.after) << "from " << c.before;
    }
}

}  // namespace
}  // namespace qv
