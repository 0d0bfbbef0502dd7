#include "game/game_components.h"

#include "game/core/black_panel.h"
#include "game/core/loading_panel.h"
#include "game/core/physic_setting.h"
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
