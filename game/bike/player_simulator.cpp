#include "game/bike/player_simulator.h"

#include "engine/engine.h"
#include "engine/object.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody.h"
#include "engine/scene.h"
#include "engine/time.h"
#include "game/core/physic_setting.h"

namespace qv {

Scene& PlayerSimulator::RiderScene() {
    if (Scene* existing = engine().FindScene(SCENE_NAME)) return *existing;
    Scene& created = engine().CreateScene(SCENE_NAME, true);
    // Riders only ever meet their own limbs here; limbs that are not jointed must not push each other out
    // of the pose (an arm lies across the torso in a side view).
    PhysicsLayers layers = created.physics()->layers();
    int player = layers.NameToLayer("Player");
    if (player >= 0) layers.SetCollision(player, player, false);
    created.physics()->SetLayers(layers);
    return created;
}

void PlayerSimulator::OnStarted() {
    Scene& rider = RiderScene();
    scenePlayer_ = &rider;
    physicsPlayer_ = rider.physics();
    if (&object().scene() != &rider) object().scene().MoveToScene(object(), rider);
    ActiveBehaviour(joints, true);
}

void PlayerSimulator::FixedStep() {
    targetHead.UpdateTarget();
    jointBody.UpdateTarget();
    Rigidbody* fake = motoFake.Get();
    Rigidbody* real = moto.Get();
    if (fake && real) {
        fake->SetPosition(real->position());
        fake->SetRotation(real->rotation());
    }
    if (!physicsPlayer_) return;
    float half = time().fixedDeltaTime * 0.5f;
    physicsPlayer_->Step(half, SUBSTEPS);
}

void PlayerSimulator::PlayerDie() {
    PhysicSetting* setting = PhysicSetting::Instance();
    Scene* world = setting ? setting->sceneMoto : nullptr;
    if (world && &object().scene() != world) object().scene().MoveToScene(object(), *world);
    ActiveBehaviour(joints, false);
    // The rider's bodies moved at the pace of its own fast-running world; in the world's scene they carry
    // on with the bike they sat on, so the crash throws the rider along the line of the ride.
    if (Rigidbody* real = moto.Get(); real && real->hasBody() && world && &object().scene() == world) {
        std::vector<Rigidbody*> bodies;
        object().GetComponentsInChildren(bodies, true);
        for (Rigidbody* body : bodies) {
            if (body == motoFake.Get() || !body->hasBody() || body->bodyType != RigidbodyType::Dynamic)
                continue;
            body->SetVelocity(real->GetPointVelocity(body->worldCenterOfMass()));
            body->SetAngularVelocity(real->angularVelocity());
        }
    }
    SetEnabled(false);
}

void PlayerSimulator::ActiveBehaviour(const std::vector<Ref<Joint>>& list, bool isActive) {
    for (const auto& joint : list)
        if (Joint* j = joint.Get()) j->SetEnabled(isActive);
}

}  // namespace qv
