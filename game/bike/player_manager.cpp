#include "game/bike/player_manager.h"

#include "engine/anim/animator.h"
#include "engine/data/resources.h"
#include "engine/object.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody.h"
#include "engine/scene.h"
#include "game/bike/bike_audio_control.h"
#include "game/bike/moto_controller.h"
#include "game/bike/motor_position.h"
#include "game/bike/player_simulator.h"
#include "game/core/gameplay_manager.h"
#include "game/core/physic_setting.h"
#include "game/core/rx_manager.h"
#include "game/objects/explosion_force.h"
#include "game/objects/smart_pool.h"

namespace qv {

void PlayerManager::OnCreated() {
    SetImageDie(false);
    isDie_ = false;
    if (PlayerSimulator* simulator = playerSimulator.Get()) simulator->moto = moto;
    RxManager::triggerTrap.Subscribe([this] { PlayerDie(); }).AddTo(object());
    RxManager::playerWin.Subscribe([this] { PlayerWin(); }).AddTo(object());
    if (!effectExplosion.empty()) effect_ = Resources::Of(engine()).Load(effectExplosion);
}

void PlayerManager::FixedStep() {
    Rigidbody* body = player.Get();
    Rigidbody* sensor = playerTrigger.Get();
    if (!body || !sensor) return;
    sensor->SetPosition(body->position());
    sensor->SetRotation(body->rotation());
}

void PlayerManager::PlayerDie() {
    if (isDie_) return;
    if (GameplayManager* gameplay = GameplayManager::Instance()) gameplay->Vibration();
    isDie_ = true;

    PhysicSetting* setting = PhysicSetting::Instance();
    Scene* world = setting && setting->sceneMoto ? setting->sceneMoto : &scene();
    PlayerSimulator* simulator = playerSimulator.Get();
    if (simulator && &simulator->object().scene() != world)
        simulator->object().scene().MoveToScene(simulator->object(), *world);
    if (simulator) simulator->PlayerDie();
    if (MotorPosition* joints = motoPosition.Get()) joints->PlayerDie();
    SetImageDie(true);

    if (Object* centre = explosionPos.Get()) {
        explosionForceData.position = centre->position() + Vec3{0.0f, -0.1f, 0.0f};
        if (PhysicsWorld* physics = world->physics()) ExplosionForce::Explosion(*physics, explosionForceData);
        if (effect_)
            if (SmartPool* pool = SmartPool::Instance()) pool->Spawn(effect_, centre->position(), Vec3{});
    }

    RxManager::playerDie.Publish(true);
    RxManager::pauseTime.Publish(true);
    RxManager::ShakeCamera.Publish(true);
}

void PlayerManager::PlayerWin() {
    if (isDie_) return;
    MotoController* controller = motoControl.Get();
    BikeAudioControl* audio = controller ? controller->bikeAudio.Get() : nullptr;
    if (audio) audio->PlayFinishEngine();
}

void PlayerManager::Destroy() {
    // At once, not at the end of the frame: the next rider and a rebuilt segment arrive right after, and a
    // wreck still lying on the ground would touch the new ground and report a crash that the new rider,
    // listening on the same channel, would take for its own.
    if (PlayerSimulator* simulator = playerSimulator.Get())
        simulator->object().scene().DestroyImmediate(simulator->object());
    scene().DestroyImmediate(object());
}

Object* PlayerManager::CameraTarget() const {
    PlayerSimulator* simulator = playerSimulator.Get();
    return simulator ? simulator->playerTarget.Get() : nullptr;
}

void PlayerManager::SetImageDie(bool isDie) {
    // The skeletal rig is optional: a bike without one simply has no die pose.
    if (auto* animator = dynamic_cast<Animator*>(animation.Get())) animator->Play(isDie ? "die" : "base");
}

}  // namespace qv
