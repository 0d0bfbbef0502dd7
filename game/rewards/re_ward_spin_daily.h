// The lucky wheel's reward table, saved under "SpinRaward".
#pragma once

#include <vector>

#include "engine/reflection.h"
#include "game/rewards/reward_data.h"

namespace qv {

struct ReWardSpinDaily {
    std::vector<RewardData> listRewardData;  // slot i at index i

    template <class F>
    static void Reflect(F& f) {
        f.Field("listRewardData", &ReWardSpinDaily::listRewardData);
    }
};

}  // namespace qv
