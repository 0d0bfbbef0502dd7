#include "game/game_components.h"

#include "game/core/black_panel.h"
#include "game/core/gameplay_manager.h"
#include "game/core/loading_panel.h"
#include "game/core/physic_setting.h"
#include "game/core/ui_manager.h"
#include "game/maps/back_ground_manager.h"
#include "game/maps/checkpoint_control.h"
#include "game/maps/map_manager.h"
#include "game/maps/start_point.h"
#include "game/objects/de_spawn_by_time.h"
#include "game/objects/disable_efect.h"
#include "game/objects/pool_identify.h"
#include "game/objects/shake_camera.h"
#include "game/objects/smart_pool.h"
#include "game/screens/button_select_map_script.h"
#include "game/screens/countdown_script.h"
#include "game/screens/dot_manager.h"
#include "game/screens/dot_select_pagg.h"
#include "game/screens/game_over_panel.h"
#include "game/screens/gameplay_panel.h"
#include "game/screens/home_panel.h"
#include "game/screens/map_panel.h"
#include "game/screens/mini_panel_manager.h"
#include "game/screens/notice_board.h"
#include "game/screens/page_grid.h"
#include "game/screens/pagg_select_level.h"
#include "game/screens/pause_panel.h"
#include "game/screens/rate_panel.h"
#include "game/screens/tutorial_control.h"
#include "game/screens/winner_panel.h"
#include "game/services/ads_manager.h"
#include "game/services/analytics_manager.h"
#include "game/skins/shop_manager.h"
#include "game/objects/arrow_move.h"
#include "game/objects/dichuyen.h"
#include "game/objects/joint_target_position.h"
#include "game/objects/move_object_script.h"
#include "game/objects/object_can_rotation.h"
#include "game/objects/object_can_rotation2.h"
#include "game/objects/object_move_and_back.h"
#include "game/objects/object_move_and_back_script.h"
#include "game/objects/object_trigger_move.h"
#include "game/objects/object_trigger_rotation.h"
#include "game/objects/olympic_active.h"
#include "game/objects/olympic_deactive.h"
#include "game/objects/rotate.h"
#include "game/objects/rotate_z.h"
#include "game/objects/trigger_active_physic.h"
#include "game/objects/trigger_and_disable.h"
#include "game/objects/trigger_deactive.h"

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
    registry.Add<BackGroundManager>("BackGroundManager");
    // objects
    registry.Add<SmartPool>("SmartPool");
    registry.Add<PoolIdentify>("PoolIdentify");
    registry.Add<DeSpawnByTime>("DeSpawnByTime");
    registry.Add<DisableEfect>("DisableEfect");
    registry.Add<ShakeCamera>("ShakeCamera");
    // skins
    registry.Add<ShopManager>("ShopManager");
    // screens
    registry.Add<GameplayPanel>("GameplayPanel");
    registry.Add<CountdownScript>("CountdownScript");
    registry.Add<TutorialControl>("TutorialControl");
    registry.Add<NoticeBoard>("NoticeBoard");
    registry.Add<WinnerPanel>("WinnerPanel");
    registry.Add<GameOverPanel>("GameOverPanel");
    registry.Add<PausePanel>("PausePanel");
    registry.Add<HomePanel>("HomePanel");
    registry.Add<MapPanel>("MapPanel");
    registry.Add<PaggSelectLevel>("PaggSelectLevel");
    registry.Add<ButtonSelectMapScript>("ButtonSelectMapScript");
    registry.Add<DotManager>("DotManager");
    registry.Add<DotSelectPagg>("DotSelectPagg");
    registry.Add<PageGrid>("PageGrid");
    registry.Add<MiniPanelManager>("MiniPanelManager");
    registry.Add<RatePanel>("RatePanel");
    // services
    registry.Add<AdsManager>("AdsManager");
    registry.Add<AnalyticsManager>("AnalyticsManager");

    // level objects: trigger-driven mechanisms
    registry.Add<TriggerActivePhysic>("TriggerActivePhysic");
    registry.Add<TriggerDeactive>("TriggerDeactive");
    registry.Add<OlympicActive>("OlympicActive");
    registry.Add<OlympicDeactive>("OlympicDeactive");
    registry.Add<TriggerAndDisable>("TriggerAndDisable");
    registry.Add<ObjectTriggerMove>("ObjectTriggerMove");
    registry.Add<ObjectTriggerRotation>("ObjectTriggerRotation");
    // level objects: moving and rotating platforms
    registry.Add<ObjectMoveAndBack>("ObjectMoveAndBack");
    registry.Add<ObjectMoveAndBackScript>("ObjectMoveAndBackScript");
    registry.Add<MoveObjectScript>("MoveObjectScript");
    registry.Add<ArrowMove>("ArrowMove");
    registry.Add<Dichuyen>("Dichuyen");
    registry.Add<ObjectCanRotation>("ObjectCanRotation");
    registry.Add<ObjectCanRotation2>("ObjectCanRotation2");
    registry.Add<class Rotate>("Rotate");
    registry.Add<RotateZ>("RotateZ");
    registry.Add<JointTargetPosition>("JointTargetPosition");
}

}  // namespace qv
