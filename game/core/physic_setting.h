// Fixes the frame rate and steps the game's physics world. The engine never steps a world by itself: every
// world is advanced by the script that owns it, so the game's world advances here, once per fixed step, and
// the rider's own world beside it (see the rider).
#pragma once

#include "engine/reflection.h"
#include "game/core/singleton_dont_destroy.h"

namespace qv {

class PhysicsWorld;
class Scene;

class PhysicSetting : public SingletonDontDestroy<PhysicSetting> {
  public:
    static constexpr int TARGET_FRAME_RATE = 40;
    static constexpr const char* GAME_SCENE = "Home";

    // The game's scene and its world; the crash moves the rider back into sceneMoto.
    Scene* sceneMoto = nullptr;
    PhysicsWorld* physicsMoto = nullptr;

    // Nothing to set in the editor: the step length, gravity and the other world settings belong to the
    // engine.
    static void Reflect(Fields<PhysicSetting>&) {}

    void OnCreated() override;
    void FixedStep() override;
};

}  // namespace qv
