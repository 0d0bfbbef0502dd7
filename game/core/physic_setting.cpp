#include "game/core/physic_setting.h"

#include "engine/engine.h"
#include "engine/log.h"
#include "engine/physics/physics_world.h"
#include "engine/scene.h"
#include "engine/time.h"

namespace qv {

void PhysicSetting::OnCreated() {
    engine().time().targetFrameRate = TARGET_FRAME_RATE;
    // Stepping by script is the engine's only mode, so there is nothing to switch over.
    sceneMoto = engine().FindScene(GAME_SCENE);
    physicsMoto = sceneMoto ? sceneMoto->physics() : nullptr;
    if (!sceneMoto)
        Log::Error("PhysicSetting: there is no scene named \"" + std::string(GAME_SCENE) +
                   "\"; the game's physics will not run");
    else if (!physicsMoto)
        Log::Error("PhysicSetting: the scene \"" + std::string(GAME_SCENE) +
                   "\" has no physics world; create it with physics");
}

void PhysicSetting::FixedStep() {
    if (physicsMoto) physicsMoto->Step(time().fixedDeltaTime);
}

}  // namespace qv
