// The root of a bike-and-rider template: ties the bike to its rider and carries out the crash.
//
// The crash happens once: the rider is moved into the world's scene, lets go of the bike, the bike lets go
// of its wheels, a blast throws the pieces apart, and playerDie, pauseTime and ShakeCamera go out.
#pragma once

#include <memory>
#include <string>

#include "engine/component.h"
#include "engine/handle.h"
#include "engine/physics/rigidbody.h"
#include "engine/reflection.h"
#include "game/bike/moto_controller.h"
#include "game/bike/motor_position.h"
#include "game/bike/player_simulator.h"
#include "game/core/rider_root.h"
#include "game/objects/explosion_force_data.h"

namespace qv {

class Template;

class PlayerManager : public Component, public RiderRoot {
  public:
    Ref<MotoController> motoControl;
    Ref<PlayerSimulator> playerSimulator;
    Ref<Rigidbody> moto;
    Ref<MotorPosition> motoPosition;
    ExplosionForceData explosionForceData;  // position filled in at the crash
    Ref<Object> explosionPos;               // centre of the blast and of its effect
    std::string effectExplosion;            // template path of the crash effect, taken from the pool
    // The rider's skeletal animation ("base", "die"); absent until the rig has one.
    Ref<Component> animation;
    Ref<Rigidbody> player;         // the rider's main body part, in the rider's scene while riding
    Ref<Rigidbody> playerTrigger;  // its sensor copy in the world's scene

    template <class F>
    static void Reflect(F& f) {
        f.Field("motoControl", &PlayerManager::motoControl);
        f.Field("playerSimulator", &PlayerManager::playerSimulator);
        f.Field("moto", &PlayerManager::moto);
        f.Field("motoPosition", &PlayerManager::motoPosition);
        f.Field("explosionForceData", &PlayerManager::explosionForceData);
        f.Field("explosionPos", &PlayerManager::explosionPos);
        f.Field("effectExplosion", &PlayerManager::effectExplosion);
        f.Field("animation", &PlayerManager::animation);
        f.Field("player", &PlayerManager::player);
        f.Field("playerTrigger", &PlayerManager::playerTrigger);
    }

    bool isDie() const { return isDie_; }

    void PlayerDie();
    void PlayerWin();
    // Destroys the rider (no longer below the template's root once riding) and then the root, at once.
    void Destroy() override;
    bool crashed() const override { return isDie_; }
    Object* CameraTarget() const override;
    void SetImageDie(bool isDie);

    void OnCreated() override;
    void FixedStep() override;

  private:
    bool isDie_ = false;
    // Loaded with the rider, so the crash never waits for a file.
    std::shared_ptr<const Template> effect_;
};

}  // namespace qv
