#include "game/rewards/wheel_odds.h"

#include <algorithm>
#include <cmath>

namespace qv {

float WheelOdds::Weight(const RewardData& slot) {
    return std::isfinite(slot.rate) && slot.rate > 0.0f ? slot.rate : 0.0f;
}

float WheelOdds::Total(const std::vector<RewardData>& slots) {
    double total = 0.0;
    for (const RewardData& slot : slots) total += Weight(slot);
    return static_cast<float>(total);
}

int WheelOdds::Draw(const std::vector<RewardData>& slots, float unit) {
    const double total = Total(slots);
    if (!(total > 0.0)) return -1;
    const double r = std::clamp(static_cast<double>(unit), 0.0, 1.0) * total;
    double running = 0.0;
    int last = -1;
    for (size_t i = 0; i < slots.size(); ++i) {
        const double w = Weight(slots[i]);
        if (w <= 0.0) continue;
        running += w;
        last = static_cast<int>(i);
        if (r < running) return last;
    }
    // Rounding can leave r at the very top of the range: it belongs to the last slot that can win.
    return last;
}

void WheelOdds::LowerAfterWin(RewardData& slot) {
    slot.rate = std::max(0.0f, Weight(slot) - WIN_STEP);
}

}  // namespace qv
