#include "game/game_components.h"

#include "game/bike/bike_audio_control.h"
#include "game/bike/body_trigger_script.h"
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
#include "game/core/loading_panel.h"
#include "game/core/physic_setting.h"

namespace qv {

// Every component type of the game, in one list.
void RegisterGameComponents(ComponentRegistry& registry) {
    // core
    registry.Add<LoadingPanel>("LoadingPanel");
    registry.Add<BlackPanel>("BlackPanel");
    registry.Add<PhysicSetting>("PhysicSetting");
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
    registry.Add<BikeAudioControl>("BikeAudioControl");
}

}  // namespace qv
