/*
 * Dresses one slot for a reward, switching both faces on each call so that a slot can change kind.
 * The reward's number is a skin id for a skin and the amount otherwise.
 */
#include "game/rewards/data_child.h"

#include <string>

#include "engine/object.h"
#include "game/screens/screen_util.h"
#include "game/skins/shop_manager.h"

namespace qv {

void DataChild::SetData(const RewardData& rewardData) {
    if (rewardData.rewardType == RewardType::Skin) {
        screen::SetShown(iconRewardCoin, false);
        screen::SetShown(skeleton, true);
        if (Text* t = text.Get()) t->text = SKIN_TEXT;
        SkeletonGraphic* preview = skeleton.Get();
        ShopManager* shop = ShopManager::Instance();
        // Without a preview or a shop the slot still reads as a skin, but its skeleton is left as
        // it was.
        if (!preview || !shop) return;
        preview->SetSkeletonData(shop->GetSkeletonBySkinId(rewardData.number));
        preview->Initialize(true);
        if (AnimationState* state = preview->state()) state->SetAnimation(0, PREVIEW_ANIMATION, true);
        return;
    }
    screen::SetShown(skeleton, false);
    screen::SetShown(iconRewardCoin, true);
    if (Text* t = text.Get()) t->text = "+" + std::to_string(rewardData.number);
}

}  // namespace qv
