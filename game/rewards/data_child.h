// One slot face of the lucky wheel: a coin slot shows the coin icon and "+N", a skin slot the skin's preview
// and "SKIN".
#pragma once

#include "engine/component.h"
#include "engine/handle.h"
#include "engine/reflection.h"
#include "engine/skeleton/skeleton_graphic.h"
#include "engine/ui/text.h"
#include "game/rewards/reward_data.h"

namespace qv {

class DataChild : public Component {
  public:
    static constexpr const char* SKIN_TEXT = "SKIN";
    static constexpr const char* PREVIEW_ANIMATION = "idle3";

    Ref<SkeletonGraphic> skeleton;
    Ref<Object> iconRewardCoin;
    Ref<Text> text;

    template <class F>
    static void Reflect(F& f) {
        f.Field("skeleton", &DataChild::skeleton);
        f.Field("iconRewardCoin", &DataChild::iconRewardCoin);
        f.Field("text", &DataChild::text);
    }

    void SetData(const RewardData& rewardData);
};

}  // namespace qv
