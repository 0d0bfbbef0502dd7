#include "game/game_components.h"

#include "game/core/black_panel.h"
#include "game/core/gameplay_manager.h"
#include "game/core/loading_panel.h"
#include "game/core/physic_setting.h"
#include "game/core/ui_manager.h"
#include "game/maps/back_ground_manager.h"
#include "game/maps/background_move.h"
#include "game/maps/checkpoint_control.h"
#include "game/maps/cloud_move.h"
#include "game/maps/end_point_script.h"
#include "game/maps/event_manager.h"
#include "game/maps/map_manager.h"
#include "game/maps/next_map_control.h"
#include "game/maps/scale_back_ground_by_device.h"
#include "game/maps/start_point.h"
#include "game/maps/trigger_preload_check_point.h"
#include "game/objects/de_spawn_by_time.h"
#include "game/objects/disable_efect.h"
#include "game/objects/pool_identify.h"
#include "game/objects/shake_camera.h"
#include "game/objects/smart_pool.h"
#include "game/services/ads_manager.h"
#include "game/services/analytics_manager.h"
#include "game/skins/shop_manager.h"

namespace qv {

// Every component type of the game, in one list.
void RegisterGameComponents(ComponentRegistry& registry) {
    // core
    registry.Add<LoadingPanel>("LoadingPanel");
    registry.Add<BlackPanel>("BlackPanel");
    registry.Add<PhysicSetting>("PhysicSetting");
    registry.Add<GameplayManager>("GameplayManager");
    registry.Add<UIManager>("UIManager");
    // maps
    registry.Add<MapManager>("MapManager");
    registry.Add<StartPoint>("StartPoint");
    registry.Add<CheckpointControl>("CheckpointControl");
    registry.Add<TriggerPreloadCheckPoint>("TriggerPreloadCheckPoint");
    registry.Add<EndPointScript>("EndPointScript");
    registry.Add<NextMapControl>("NextMapControl");
    registry.Add<EventManager>("EventManager");
    registry.Add<BackGroundManager>("BackGroundManager");
    registry.Add<BackgroundMove>("BackgroundMove");
    registry.Add<CloudMove>("CloudMove");
    registry.Add<ScaleBackGroundByDevice>("ScaleBackGroundByDevice");
    // objects
    registry.Add<SmartPool>("SmartPool");
    registry.Add<PoolIdentify>("PoolIdentify");
    registry.Add<DeSpawnByTime>("DeSpawnByTime");
    registry.Add<DisableEfect>("DisableEfect");
    registry.Add<ShakeCamera>("ShakeCamera");
    // skins
    registry.Add<ShopManager>("ShopManager");
    // services
    registry.Add<AdsManager>("AdsManager");
    registry.Add<AnalyticsManager>("AnalyticsManager");
}

}  // namespace qv
