/*
 * Resets the persistent managers one after another. Both BikeScenario and HomeGame call it before
 * they make their engine and again after destroying it, so neither resets the managers while its
 * own engine is still alive.
 */
#include "scenarios/game_managers.h"

#include "game/audio/audio_manager.h"
#include "game/core/gameplay_manager.h"
#include "game/core/physic_setting.h"
#include "game/core/ui_manager.h"
#include "game/maps/back_ground_manager.h"
#include "game/objects/smart_pool.h"
#include "game/services/ads_manager.h"
#include "game/services/analytics_manager.h"
#include "game/skins/shop_manager.h"

namespace qv {

void ResetGameManagers() {
    GameplayManager::ResetForTests();
    UIManager::ResetForTests();
    ShopManager::ResetForTests();
    SmartPool::ResetForTests();
    BackGroundManager::ResetForTests();
    AdsManager::ResetForTests();
    AnalyticsManager::ResetForTests();
    PhysicSetting::ResetForTests();
    AudioManager::ResetForTests();
}

}  // namespace qv
