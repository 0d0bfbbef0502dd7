/*
 * Puts the game's component classes into a ComponentRegistry, pairing each C++ type with a string
 * name. RegisterGameComponents is one straight run of calls with no branches and no state of its
 * own; the results land in the registry the caller passes in. Besides Add it makes two other
 * calls: AddCompanion ties AudioClickButton to Button, and AddContentField marks the UIManager
 * field that lists screen templates. The type comes from the template argument and the name from
 * the string, so a misspelt name still compiles. A new component needs its header included here
 * and its own Add call.
 */
#include "game/game_components.h"

#include "game/audio/audio_click_button.h"
#include "game/audio/audio_manager.h"
#include "game/audio/play_audio_snap_on_active.h"

#include "game/bike/bike_audio_control.h"
#include "game/bike/body_trigger_script.h"
#include "game/bike/heart_anim_spawn_player.h"
#include "game/bike/moto_controller.h"
#include "game/bike/moto_trigger_script.h"
#include "game/bike/motor_position.h"
#include "game/bike/player_manager.h"
#include "game/bike/player_simulator.h"
#include "game/bike/player_state.h"
#include "game/bike/player_stay.h"
#include "game/bike/set_center_mass.h"
#include "game/bike/simple_ccd.h"
#include "game/bike/wheel.h"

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
#include "game/objects/arrow_move.h"
#include "game/objects/ball_map3_script.h"
#include "game/objects/box_on_water.h"
#include "game/objects/broken_wood.h"
#include "game/objects/canon.h"
#include "game/objects/circle_puzzle.h"
#include "game/objects/cua.h"
#include "game/objects/de_spawn_by_time.h"
#include "game/objects/dichuyen.h"
#include "game/objects/disable_efect.h"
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
#include "game/objects/pool_identify.h"
#include "game/objects/rocket_script.h"
#include "game/objects/rotate.h"
#include "game/objects/rotate_z.h"
#include "game/objects/saw_script.h"
#include "game/objects/saw_trigger_script.h"
#include "game/objects/saw_two.h"
#include "game/objects/shake_camera.h"
#include "game/objects/smart_pool.h"
#include "game/objects/stone_saw_script.h"
#include "game/objects/tank_script.h"
#include "game/objects/tnt_add_force_object.h"
#include "game/objects/tnt_script.h"
#include "game/objects/trigger_active_physic.h"
#include "game/objects/trigger_and_disable.h"
#include "game/objects/trigger_and_rotation.h"
#include "game/objects/trigger_deactive.h"
#include "game/objects/trigger_saw_move_up_map9.h"
#include "game/objects/wood_move_up_map9.h"
#include "game/objects/wood_script.h"
#include "game/objects/xe_map9.h"
#include "game/objects/xich_du_script.h"
#include "game/replay/best_run_button.h"
#include "game/replay/ghost_player.h"
#include "game/replay/ghost_rider.h"
#include "game/replay/ghost_toggle.h"
#include "game/replay/replay_director.h"
#include "game/replay/ride_recorder.h"
#include "game/replay/watch_replay_button.h"
#include "game/rewards/add_coin_animation.h"
#include "game/rewards/button_free_coin.h"
#include "game/rewards/button_video_coin.h"
#include "game/rewards/coin_button.h"
#include "game/rewards/daily_bonus_reward.h"
#include "game/rewards/data_child.h"
#include "game/rewards/data_future.h"
#include "game/rewards/gift.h"
#include "game/rewards/gift_panel.h"
#include "game/rewards/list_gift.h"
#include "game/rewards/noti_gift.h"
#include "game/rewards/noti_wheel_of_feature.h"
#include "game/rewards/popup_reward.h"
#include "game/rewards/spin_panel.h"
#include "game/rewards/video_reward_coin.h"
#include "game/rewards/wheel_of_future.h"
#include "game/screens/button_select_map_script.h"
#include "game/screens/countdown_script.h"
#include "game/screens/dot_manager.h"
#include "game/screens/dot_select_pagg.h"
#include "game/screens/game_over_panel.h"
#include "game/screens/gameplay_panel.h"
#include "game/screens/home_panel.h"
#include "game/screens/hud_layout.h"
#include "game/screens/map_panel.h"
#include "game/screens/mini_panel_manager.h"
#include "game/screens/notice_board.h"
#include "game/screens/page_grid.h"
#include "game/screens/pagg_select_level.h"
#include "game/screens/pause_panel.h"
#include "game/screens/rate_panel.h"
#include "game/screens/reel_view.h"
#include "game/screens/reward_reel_screen.h"
#include "game/screens/ride_intro.h"
#include "game/screens/ride_tutorial.h"
#include "game/screens/star_target_label.h"
#include "game/screens/tutorial_control.h"
#include "game/screens/upright_layout.h"
#include "game/screens/winner_panel.h"
#include "game/services/ads_manager.h"
#include "game/services/analytics_manager.h"
#include "game/services/mobile_notification_manager.h"
#include "game/skins/button_shop.h"
#include "game/skins/button_shop_script.h"
#include "game/skins/button_skin.h"
#include "game/skins/get_skin_panel.h"
#include "game/skins/new_skin_panel.h"
#include "game/skins/shop_coin_skin.h"
#include "game/skins/shop_manager.h"
#include "game/skins/shop_owned_skins.h"
#include "game/skins/shop_panel.h"
#include "game/skins/shop_premium.h"
#include "game/skins/shop_rescue_skin.h"
#include "game/tools/animation_scale_tween.h"
#include "game/tools/button_animation.h"
#include "game/tools/cheat_game.h"
#include "game/tools/set_render_layer.h"

namespace qv {

// Every component type of the game, in one list.
void RegisterGameComponents(ComponentRegistry& registry) {
    // Audio and settings.
    registry.Add<AudioManager>("AudioManager");
    // This name is repeated as the second argument of the AddCompanion call below. Both are plain
    // strings, so the compiler does not notice if one is changed without the other. Button itself
    // is not added in this function; the companion call refers to it by name only.
    registry.Add<AudioClickButton>("AudioClickButton");
    // Every button of every screen clicks; a template opts a button out with "companions": false (the
    // ride's pedals, which are held, not clicked).
    registry.AddCompanion("Button", "AudioClickButton");
    registry.Add<PlayAudioSnapOnActive>("PlayAudioSnapOnActive");
    // core
    registry.Add<LoadingPanel>("LoadingPanel");
    registry.Add<BlackPanel>("BlackPanel");
    registry.Add<PhysicSetting>("PhysicSetting");
    // Checkpoints depend on this one during a ride: CheckpointControl asks
    // GameplayManager::Instance() whether the player has crashed before it counts a touch. With no
    // instance it skips that question and accepts the touch.
    registry.Add<GameplayManager>("GameplayManager");
    // The content field registered next must carry the name that UIManager::Reflect gives the
    // member, "screens", and not just match the C++ identifier. It holds template paths such as
    // "UI/Home"; the full GAME_SCREENS list has 16 of them. The default is an empty list, which
    // names no templates to read ahead.
    registry.Add<UIManager>("UIManager");
    // The screens are built as the manager is created: the Home scene read ahead reads them too.
    registry.AddContentField("UIManager", "screens");
    // maps
    registry.Add<MapManager>("MapManager");
    registry.Add<StartPoint>("StartPoint");
    // Starts unpassed each time it is enabled. The first collider tagged "Player" that enters
    // while the rider is not crashed marks it passed, switches its trigger area off and publishes
    // the checkpoint through RxManager::saveCheckpoint. ResetCheckPoint turns the area back on but
    // leaves the passed mark alone; OnEnabled is what clears that.
    registry.Add<CheckpointControl>("CheckpointControl");
    // Linked from the other side: a CheckpointControl whose triggerPreloadCheckPoint field is set
    // writes itself into this component's checkPoint in its own OnStarted. That link is therefore
    // not made before the checkpoint has started. ResetCheckPoint also switches this trigger's
    // object on again.
    registry.Add<TriggerPreloadCheckPoint>("TriggerPreloadCheckPoint");
    registry.Add<EndPointScript>("EndPointScript");
    registry.Add<NextMapControl>("NextMapControl");
    registry.Add<EventManager>("EventManager");
    // Its Reflect lists no fields, so there is nothing to set on it from data; the background id
    // arrives through LoadBackGround. The object copies the camera's x and y in LateFrame, and the
    // background below it gets the opposite local x. With the camera at x 30 the manager stands at
    // 30 and the background at local -30, which is world 0 under an unscaled parent.
    registry.Add<BackGroundManager>("BackGroundManager");
    // BackGroundManager sets cameraPos on these layers right after it instantiates a background,
    // before they start, because OnStarted already reads the camera's x. A layer used without that
    // manager needs the field filled some other way, or its Frame returns at once.
    registry.Add<BackgroundMove>("BackgroundMove");
    // Gets its cameraPos from BackGroundManager in the same way as BackgroundMove, but through a
    // separate search by type. Another camera-following component in a background would need its
    // own pass there.
    registry.Add<CloudMove>("CloudMove");
    registry.Add<ScaleBackGroundByDevice>("ScaleBackGroundByDevice");
    // objects
    registry.Add<SmartPool>("SmartPool");
    registry.Add<PoolIdentify>("PoolIdentify");
    registry.Add<DeSpawnByTime>("DeSpawnByTime");
    registry.Add<DisableEfect>("DisableEfect");
    registry.Add<ShakeCamera>("ShakeCamera");
    // objects: explosives, cannon and rockets
    registry.Add<TNTScript>("TNTScript");
    registry.Add<TNTAddForceObject>("TNTAddForceObject");
    registry.Add<Canon>("Canon");
    registry.Add<RocketScript>("RocketScript");
    registry.Add<TankScript>("TankScript");
    // objects: saws and crushers
    registry.Add<SawScript>("SawScript");
    registry.Add<Cua>("Cua");
    registry.Add<TriggerAndRotation>("TriggerAndRotation");
    registry.Add<SawTriggerScript>("SawTriggerScript");
    registry.Add<StoneSawScript>("StoneSawScript");
    registry.Add<SawTwo>("SawTwo");
    registry.Add<TriggerSawMoveUpMap9>("TriggerSawMoveUpMap9");
    // objects: breakables and map props
    registry.Add<BrokenWood>("BrokenWood");
    registry.Add<WoodScript>("WoodScript");
    registry.Add<WoodMoveUpMap9>("WoodMoveUpMap9");
    registry.Add<XeMap9>("XeMap9");
    registry.Add<XichDuScript>("XichDuScript");
    registry.Add<BallMap3Script>("BallMap3Script");
    registry.Add<CirclePuzzle>("CirclePuzzle");
    registry.Add<BoxOnWater>("BoxOnWater");
    // skins
    registry.Add<ShopManager>("ShopManager");
    // UIManager holds this popup's screen as a plain Ref<Object>, not by this type, and
    // HasGetSkinPanel only tests whether that reference is set.
    registry.Add<GetSkinPanel>("GetSkinPanel");
    registry.Add<NewSkinPanel>("NewSkinPanel");
    // UIManager refers to this one by its type, Ref<ShopPanel>, so an object without the component
    // cannot fill the field. HasShopPanel is true only while the reference is set.
    registry.Add<ShopPanel>("ShopPanel");
    registry.Add<ShopOwnedSkins>("ShopOwnedSkins");
    registry.Add<ShopPremium>("ShopPremium");
    registry.Add<ShopRescueSkin>("ShopRescueSkin");
    registry.Add<ShopCoinSkin>("ShopCoinSkin");
    registry.Add<ButtonSkin>("ButtonSkin");
    registry.Add<ButtonShopScript>("ButtonShopScript");
    registry.Add<ButtonShop>("ButtonShop");
    // rewards
    registry.Add<DailyBonusReward>("DailyBonusReward");
    registry.Add<CoinButton>("CoinButton");
    // UIManager's AnimCoin field is typed to this class, so whatever fills it must carry this
    // component.
    registry.Add<AddCoinAnimation>("AddCoinAnimation");
    registry.Add<ButtonFreeCoin>("ButtonFreeCoin");
    registry.Add<ButtonVideoCoin>("ButtonVideoCoin");
    registry.Add<VideoRewardCoin>("VideoRewardCoin");
    registry.Add<SpinPanel>("SpinPanel");
    registry.Add<DataFuture>("DataFuture");
    registry.Add<WheelOfFuture>("WheelOfFuture");
    registry.Add<DataChild>("DataChild");
    registry.Add<PopupReward>("PopupReward");
    registry.Add<NotiWheelOfFeature>("NotiWheelOfFeature");
    // Like the lucky wheel, the gift screen is a plain object reference in UIManager. HasGiftPanel
    // and HasSpinPanel test those references, so registering the types is not enough to make their
    // buttons show: the screens must have been built.
    registry.Add<GiftPanel>("GiftPanel");
    registry.Add<ListGift>("ListGift");
    registry.Add<Gift>("Gift");
    registry.Add<NotiGift>("NotiGift");
    // screens
    registry.Add<GameplayPanel>("GameplayPanel");
    registry.Add<CountdownScript>("CountdownScript");
    registry.Add<TutorialControl>("TutorialControl");
    registry.Add<HudLayout>("HudLayout");
    registry.Add<UprightLayout>("UprightLayout");
    // replays and ghosts
    registry.Add<RideRecorder>("RideRecorder");
    registry.Add<GhostPlayer>("GhostPlayer");
    registry.Add<GhostRider>("GhostRider");
    registry.Add<GhostToggle>("GhostToggle");
    registry.Add<ReplayDirector>("ReplayDirector");
    registry.Add<WatchReplayButton>("WatchReplayButton");
    registry.Add<BestRunButton>("BestRunButton");
    registry.Add<RideIntro>("RideIntro");
    registry.Add<RideTutorial>("RideTutorial");
    registry.Add<StarTargetLabel>("StarTargetLabel");
    registry.Add<NoticeBoard>("NoticeBoard");
    // The star payouts are not set here but on UIManager: by default 100, 200 and 300 coins for 1,
    // 2 and 3 stars. The delay before the victory screen, 2 game seconds by default, is a field
    // there too.
    registry.Add<WinnerPanel>("WinnerPanel");
    registry.Add<GameOverPanel>("GameOverPanel");
    // Pause has no value in UIManager::MainScreen; the manager tracks it with a separate flag, so
    // it can lie over the main screen without replacing it.
    registry.Add<PausePanel>("PausePanel");
    registry.Add<HomePanel>("HomePanel");
    // The component's name and its screen's template path are separate: the type is "MapPanel",
    // while the template is "UI/MapSelect".
    registry.Add<MapPanel>("MapPanel");
    registry.Add<PaggSelectLevel>("PaggSelectLevel");
    registry.Add<ButtonSelectMapScript>("ButtonSelectMapScript");
    registry.Add<DotManager>("DotManager");
    registry.Add<DotSelectPagg>("DotSelectPagg");
    registry.Add<PageGrid>("PageGrid");
    registry.Add<MiniPanelManager>("MiniPanelManager");
    registry.Add<RatePanel>("RatePanel");
    registry.Add<RewardReelScreen>("RewardReelScreen");
    registry.Add<ReelView>("ReelView");
    // The header comes from game/services although the call stands among the screens. The groups
    // are comments only; Add receives the type and the name, not the group.
    registry.Add<MobileNotificationManager>("MobileNotificationManager");
    // services
    registry.Add<AdsManager>("AdsManager");
    registry.Add<AnalyticsManager>("AnalyticsManager");

    // level objects: trigger-driven mechanisms
    registry.Add<TriggerActivePhysic>("TriggerActivePhysic");
    // Map objects are registered in two stretches, here and after the maps group further up. Look
    // through both before adding one, so that no name is given twice.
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
    // The word class makes the compiler look up Rotate as a type, even where a function or
    // variable of the same name would otherwise hide it.
    registry.Add<class Rotate>("Rotate");
    registry.Add<RotateZ>("RotateZ");
    registry.Add<JointTargetPosition>("JointTargetPosition");
    // bike and rider
    registry.Add<MotoController>("MotoController");
    registry.Add<Wheel>("Wheel");
    registry.Add<MotorPosition>("MotorPosition");
    registry.Add<SetCenterMass>("SetCenterMass");
    registry.Add<PlayerManager>("PlayerManager");
    registry.Add<PlayerSimulator>("PlayerSimulator");
    registry.Add<PlayerState>("PlayerState");
    registry.Add<SimpleCCD>("SimpleCCD");
    registry.Add<MotoTriggerScript>("MotoTriggerScript");
    registry.Add<BodyTriggerScript>("BodyTriggerScript");
    registry.Add<PlayerStay>("PlayerStay");
    registry.Add<HeartAnimSpawnPlayer>("HeartAnimSpawnPlayer");
    registry.Add<BikeAudioControl>("BikeAudioControl");
    // interface effects and the testers' panel
    registry.Add<ButtonAnimation>("ButtonAnimation");
    // Unlike AudioClickButton, the effects in this group have no AddCompanion call, so this
    // function does not attach them to buttons.
    registry.Add<AnimationScaleTween>("AnimationScaleTween");
    registry.Add<SetRenderLayer>("SetRenderLayer");
    registry.Add<CheatGame>("CheatGame");
}

}  // namespace qv
