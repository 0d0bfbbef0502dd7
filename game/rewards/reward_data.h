// One slot of the lucky wheel, as saved in the "SpinRaward" record.
#pragma once

#include <cstdint>

#include "engine/reflection.h"
#include "game/rewards/reward_types.h"
#include "game/skins/skin_types.h"

namespace qv {

struct RewardData {
    RewardType rewardType = RewardType::Coin;
    SkinType skinType = SkinType::CoinSkin;  // for a skin slot: the catalogue list its skin comes from
    int32_t number = 0;                      // coin slot: coins; skin slot: the skin id
    float rate = 0.0f;                       // weight in the draw; 0: never drawn

    // The saved member order.
    template <class F>
    static void Reflect(F& f) {
        f.Field("rewardType", &RewardData::rewardType);
        f.Field("skinType", &RewardData::skinType);
        f.Field("number", &RewardData::number);
        f.Field("rate", &RewardData::rate);
    }
};

}  // namespace qv
