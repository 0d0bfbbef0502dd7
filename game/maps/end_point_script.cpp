#include "game/maps/end_point_script.h"

#include "engine/log.h"
#include "engine/object.h"
#include "engine/physics/box_collider.h"
#include "game/core/gameplay_manager.h"
#include "game/core/rx_manager.h"
#include "game/core/ui_manager.h"
#include "game/skins/shop_manager.h"
#include "game/skins/skin_data.h"

namespace qv {

void EndPointScript::OnCreated() {
    if (!collider)
        if (BoxCollider* box = object().GetComponent<BoxCollider>()) collider = box->refAs<Collider>();
    if (!collider)
        Log::Warning("EndPointScript '" + object().name() + "': no finish collider; the map cannot end");
    if (GameplayManager* gameplay = GameplayManager::Instance())
        if (gameplay->skinData) skin_ = gameplay->skinData->GetSkinUnlockByLevel(gameplay->IsPlayingMap());
}

void EndPointScript::OnTriggerEnter(Collider& other) {
    Collider* finish = collider.Get();
    // Several parts of the bike can enter in the same step; the disabled collider lets only the first in.
    if (!finish || !finish->enabled() || other.object().tag() != "Player") return;
    // A wreck thrown over the line after the crash does not finish the map.
    if (GameplayManager* gameplay = GameplayManager::Instance(); gameplay && gameplay->IsPlayerCrashed())
        return;
    RxManager::stopTime.Publish(true);
    finish->SetEnabled(false);
    finished_ = true;
    for (auto& effect : efectVictory)
        if (Object* o = effect.Get()) o->SetActive(true);
    // From here on a crash no longer opens the game-over screen.
    if (UIManager* ui = UIManager::Instance()) ui->isWin = true;
    StartRoutine(WaitEffect(WAIT_EFFECT_SECONDS));
}

Routine EndPointScript::WaitEffect(float waitTime) {
    co_await WaitSeconds{waitTime};
    if (ShopManager* shop = ShopManager::Instance()) shop->CheckFinishTrySkin();
    UIManager* ui = UIManager::Instance();
    if (skin_ && ui && ui->HasGetSkinPanel()) {
        // The offer publishes playerWin itself once it is closed or its skin granted.
        const std::optional<Skin> offered = skin_;
        if (GameplayManager* gameplay = GameplayManager::Instance()) gameplay->DestroyMap();
        ui->ActiveGetSkinPanel(offered);
        co_return;
    }
    // Without an offer screen to show, the map must still be won: a finish never leads nowhere.
    RxManager::playerWin.Publish(true);
}

}  // namespace qv
