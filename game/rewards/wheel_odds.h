// The lucky wheel's chances: a slot is drawn with probability rate / total over the slots of positive rate.
//
// Weights are kept sound: a win lowers its slot's weight by one but never below 0, a weight that is not a
// finite number counts as 0, and a table whose weights add up to nothing cannot be drawn from (the caller
// rebuilds it from the authored weights).
#pragma once

#include <vector>

#include "game/rewards/reward_data.h"

namespace qv {

struct WheelOdds {
    static constexpr float WIN_STEP = 1.0f;  // weight taken off a slot by each win

    // The weight a slot really has in the draw: its rate, or 0 for a negative or non-finite one.
    static float Weight(const RewardData& slot);
    static float Total(const std::vector<RewardData>& slots);
    // The slot hit by `unit` in [0, 1) over the half-open range [0, total): the first slot whose running sum
    // of weights passes unit × total. -1 when the total is not positive.
    static int Draw(const std::vector<RewardData>& slots, float unit);
    // A win: the slot's weight goes down by WIN_STEP, stopping at 0.
    static void LowerAfterWin(RewardData& slot);
};

}  // namespace qv
